#pragma once
// The record the simulated window has on screen, as it laid it out: what a check of the layout
// compares with the step file.
#include <string>

#include "simwindow/FrmMain.h"

namespace qz {
struct FrmMainProbe {
    static const std::string& laidOutRecord(const FrmMain& m) { return m.record_; }
};
}  // namespace qz

namespace testsupport {
inline const std::string& laidOutRecord(const qz::FrmMain& m) { return qz::FrmMainProbe::laidOutRecord(m); }
}  // namespace testsupport
