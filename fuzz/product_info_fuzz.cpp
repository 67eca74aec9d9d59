// The installation files of the start-up window: ver.txt and the product information
// (288901.mxy in the data folder), read by a whole start-up window on the headless host.
// Input: ver.txt, 0x1E, 288901.mxy; without a separator the input is the product
// information and ver.txt names the data folder "data". A ver.txt may name a folder outside
// the program, or none at all, which ends the start with one message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/FrmStart.h"
#include "app/program.h"
#include "forms/runtime.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/headless_program.h"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScratchProgram run;
    makeDir(run.root + "/ksdata");
    const auto parts = splitParts(std::string_view(reinterpret_cast<const char*>(data), size), 2);
    writeFile(run.root + "/ver.txt", parts.size() == 2 ? parts[0] : std::string_view(moduleVer()));
    writeFile(run.data + "288901.mxy", parts.back());

    qz::Program& p = run.p();
    try {
        p.frmStart();
    } catch (const forms::ProgramEnd&) {
        // The ends a start-up may take, each with its one box: ver.txt names a data folder outside
        // the program, or names no module or data folder at all.
        const auto& boxes = run.host.messageBoxes;
        if (boxes.size() != 1 || (boxes[0].prompt != qz::FrmStart::InvalidDataFolderText &&
                                  boxes[0].prompt != qz::FrmStart::DataNotFoundText))
            fail("the start-up window ended the program");
        if (!run.host.shownLog.empty()) fail("a window showed before the end");
        return 0;
    }
    if (parts.size() == 2 && parts[0].empty()) fail("an empty ver.txt was used");
    const qz::Shared& g = p.g;
    if (g.DataDir.empty() || g.DataDir.back() != '/') fail("the data folder has no trailing separator");
    return 0;
}
