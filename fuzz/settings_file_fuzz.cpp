// The settings file (registry.ini in the user's configuration folder), as another program, a
// full disk or a hand may leave it: whatever it holds, a value the program stores reads back
// whole, and one of another key it held stays as it read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzsupport::fail;
    static const std::string path = fuzzsupport::scratchDir() + "/settings/registry.ini";
    fuzzsupport::makeDir(fuzzsupport::scratchDir() + "/settings");
    fuzzsupport::writeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));

    platform::SettingsStore store(path);
    const std::string other = "HKEY_CURRENT_USER\\Software\\other";
    const std::optional<std::string> before = store.value(other, "Name");
    const std::string key = "HKEY_CURRENT_USER\\Software\\quorvane";
    const std::string written = "C:\\a b=c\r\n[x]\n;*";
    if (store.setValue(key, "ProPath07", written) != 0) return 0;
    if (store.value(key, "ProPath07") != written) fail("a stored value does not read back whole");
    if (store.value(other, "Name") != before) fail("storing one value changed another key's");
    return 0;
}
