// What each action of a question does to the drafting window, so that the step after it shows
// the effect: a prompt on the command line, an object selected, removed or moved, a window or a
// shortcut menu opened.
#pragma once

#include <string>

#include "tools/app_screens.h"

namespace qz::tools {

struct Action {
    std::string code = {};      // the step code
    std::string place = {};     // the spot it is done on, as the question source names it; "" for none
    std::string from = {};      // where a drag starts: the work area's spot
    std::string answer = {};    // what is typed; alternatives after "|"
    std::string menuItem = {};  // the item a menu code names, "" for none
};

// The window after the action, from the window before it.
Look afterAction(Look look, const Action& action);

}  // namespace qz::tools
