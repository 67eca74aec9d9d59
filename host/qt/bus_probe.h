// Asks a D-Bus bus whether it answers before handing its address to Qt D-Bus, whose connect
// waits without any bound and, while it waits, serves no other connection of the program.
#pragma once

#include <chrono>
#include <string>

namespace qthost {

// True when the bus at a server address (entries separated by ";", as D-Bus writes them)
// greets a client before the deadline: the first entry that takes the connection accepts the
// authentication, or names the mechanisms it would take, and answers the Hello call. Entries
// of the unix transport (path, abstract, runtime) and of tcp with a numeric host or localhost
// are tried; the others count as absent.
bool busAnswers(const std::string& address, std::chrono::steady_clock::time_point deadline);

// The session bus that D-Bus clients would use here: DBUS_SESSION_BUS_ADDRESS, or else the
// user's runtime folder's socket when there is one; empty when there is neither.
std::string sessionBusAddress();

// Run before the toolkit starts, which connects to the session bus without any bound: a
// session bus that does not answer within the bound is made absent for the whole run. The
// environment then names an address no client can connect to, so that none falls back to the
// runtime folder's socket either. Returns false when it did so.
bool keepSessionBusOnlyIfItAnswers(std::chrono::milliseconds bound = std::chrono::seconds(1));

// What the environment names once a silent session bus has been made absent.
inline constexpr const char* kAbsentBusAddress = "disabled:";

}  // namespace qthost
