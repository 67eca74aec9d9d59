#include "host/qt/html_view.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStringDecoder>
#include <QTextDocument>
#include <QUrl>
#include <optional>

#include "host/qt/qt_host.h"
#include "platform/files.h"
#include "platform/html_text.h"

namespace qthost {

QString decodeHtml(const QByteArray& bytes) {
    const std::string_view raw(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const platform::HtmlText text = platform::decodeHtmlText(raw);
    if (!text.otherCharset.empty()) {
        QStringDecoder d(text.otherCharset.c_str());
        if (d.isValid()) return d.decode(bytes);
    }
    return QString::fromStdString(text.utf8);
}

HtmlView::HtmlView(QWidget* parent, const QtHost& host) : QTextBrowser(parent), host_(host) {
    setOpenExternalLinks(true);
    setFrameShape(QFrame::StyledPanel);
}

void HtmlView::showLocation(const std::string& location, int navigation) {
    if (location == location_ && navigation == navigation_) return;
    location_ = location;
    navigation_ = navigation;
    QString loc = QString::fromStdString(location);
    QString path;
    if (loc.startsWith(u"file:", Qt::CaseInsensitive))
        path = QUrl(loc).toLocalFile();
    else if (!loc.contains(u"://") && !loc.startsWith(u"about:", Qt::CaseInsensitive))
        path = loc;
    if (path.isEmpty()) {
        clear();
        return;
    }
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(platform::resolvePath(path.toStdString())));
    showing_ = true;
    // The view keeps a page it shows; a navigation to it must read the file again.
    if (url.adjusted(QUrl::RemoveFragment) == source().adjusted(QUrl::RemoveFragment))
        reload();
    else
        setSource(url, QTextDocument::HtmlResource);
    showing_ = false;
}

void HtmlView::doSetSource(const QUrl& name, QTextDocument::ResourceType) {
    const QUrl url = source().isValid() ? source().resolved(name) : name;
    if (!url.isLocalFile()) {
        if (!url.scheme().isEmpty()) QDesktopServices::openUrl(url);
        return;
    }
    const QString local = QString::fromStdString(platform::resolvePath(url.toLocalFile().toStdString()));
    if (!QFileInfo(local).isFile()) {
        // A page that is not there leaves the view empty, not on the page before.
        clear();
        return;
    }
    const QUrl before = source().adjusted(QUrl::RemoveFragment);
    QTextBrowser::doSetSource(url, QTextDocument::HtmlResource);
    // A link to another page: the program hears where the view went, and keeps it there.
    if (!showing_ && url.adjusted(QUrl::RemoveFragment) != before) {
        location_ = local.toStdString();
        if (onNavigated) onNavigated(location_);
    }
}

void HtmlView::scrollContentsBy(int dx, int dy) {
    QTextBrowser::scrollContentsBy(dx, dy);
    if (!mask().isEmpty()) viewport()->update();
}

QVariant HtmlView::loadResource(int type, const QUrl& name) {
    // Pages refer to their pictures by relative paths, in any letter case.
    const QUrl url = name.isRelative() && source().isValid() ? source().resolved(name) : name;
    // Other schemes stay unread (data: URLs are the document's own). A refusal is an empty
    // answer, not none: given none, the document opens the file itself, without any check.
    if (!url.isLocalFile() && !url.scheme().isEmpty()) return {};
    const QString local = url.isLocalFile() ? url.toLocalFile() : url.path();
    if (!QDir::isAbsolutePath(local)) return QByteArray();
    const std::string path = platform::resolvePath(local.toStdString());
    if (type == QTextDocument::ImageResource) return picture(path);
    const std::optional<std::string> bytes = readResource(path);
    const QByteArray read = bytes ? QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())) : QByteArray();
    if (type == QTextDocument::HtmlResource) {
        // A new page: its pictures are read afresh.
        pictures_.clear();
        pictureBytes_ = 0;
        // The byte bound does not bound the layout: the part laid out and its nesting do.
        const std::string text = decodeHtml(read).toStdString();
        return QString::fromStdString(platform::flattenDeepNesting(platform::pageHead(text)));
    }
    return read;
}

// A page is data an update may replace: it may name a device, a FIFO or a huge file, and none
// of them may hold the view.
std::optional<std::string> HtmlView::readResource(const std::string& path) const {
    return platform::readFileInside(host_.programFolder(), path, kMaxResourceBytes);
}

QVariant HtmlView::picture(const std::string& path) {
    auto known = pictures_.find(path);
    if (known == pictures_.end()) {
        QPixmap pixmap;
        if (const std::optional<std::string> bytes = readResource(path)) {
            QByteArray encoded(bytes->data(), static_cast<qsizetype>(bytes->size()));
            QBuffer buffer(&encoded);
            QImageReader reader(&buffer);
            const auto cost = [](QSize size) { return std::size_t(size.width()) * std::size_t(size.height()) * 4; };
            const std::size_t room = kMaxPagePictureBytes - pictureBytes_;
            // Its size is mostly known before its pixels: one past the page's bound is not decoded.
            const QSize announced = reader.size();
            if (!announced.isValid() || cost(announced) <= room) {
                const QImage image = reader.read();
                if (!image.isNull() && cost(image.size()) <= room) {
                    pixmap = QPixmap::fromImage(image);
                    pictureBytes_ += cost(image.size());
                }
            }
        }
        known = pictures_.emplace(path, pixmap).first;
    }
    // Every address of one file shares the one pixmap; the document converts any other kind
    // of answer into a picture of its own for each address.
    if (known->second.isNull()) return QByteArray();
    return known->second;
}

}  // namespace qthost
