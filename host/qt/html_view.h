// The web-browser control: a text browser over the control's rect showing a local page.
#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <QTextBrowser>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace qthost {

class QtHost;

// The page's text in the charset its meta tag names; without one, UTF-8 when the bytes are
// valid UTF-8 and the Chinese ANSI code page otherwise.
QString decodeHtml(const QByteArray& bytes);

class HtmlView : public QTextBrowser {
public:
    // A page, picture or style sheet is read only when it is a regular file inside the program
    // folder and no larger than this; anything else shows as missing.
    static constexpr std::size_t kMaxResourceBytes = std::size_t{16} << 20;
    // The decoded pictures of one page together: a page may name one picture under thousands
    // of addresses, or thousands of pictures. Past this a picture shows as missing.
    static constexpr std::size_t kMaxPagePictureBytes = std::size_t{64} << 20;

    HtmlView(QWidget* parent, const QtHost& host);
    // A local path (any letter case, "\" separators) or a file: URL; anything else, and a
    // missing page, shows blank. A new navigation number reloads even the page shown.
    void showLocation(const std::string& location, int navigation);
    const std::string& location() const { return location_; }
    // A link followed in the page to another local page, as its resolved path.
    std::function<void(const std::string&)> onNavigated;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    // Local pages open here as HTML whatever their extension; other schemes go to the desktop.
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
    // A scroll moves pixels on screen, also those of the controls the mask leaves in sight:
    // a masked view is painted anew instead.
    void scrollContentsBy(int dx, int dy) override;

private:
    const QtHost& host_;
    std::optional<std::string> readResource(const std::string& path) const;
    // The picture of a file, decoded once for the page.
    QVariant picture(const std::string& path);

    std::string location_;
    int navigation_ = -1;
    bool showing_ = false;  // a page the program asked for, not a link, is being loaded
    // The page's pictures by file, whatever the address's query or fragment; a null pixmap
    // for one that is missing.
    std::map<std::string, QPixmap> pictures_;
    std::size_t pictureBytes_ = 0;
};

}  // namespace qthost
