// Why a name given on the command line is not taken into the run, in words
// for the person who typed it.
#pragma once

#include <string>

// "does not exist", "is a folder", "cannot be read (the system's reason)"
// or "is not a movie file (…)", for a name the task intake refused.
std::string LeftOutReason(const std::string& name);
