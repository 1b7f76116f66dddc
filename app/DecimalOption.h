#pragma once
// drive's numeric options. Numbers on its command line are plain decimal: "024" is 24 (never
// octal), and hexadecimal, exponents in whole numbers, a '+' sign, blanks and numbers out of
// range are refused with the option's name.

#include <CLI/CLI.hpp>

#include <string>

namespace game::drive {

// Adds `name` to `app`, read into `target` (int32_t, uint64_t, or float: a finite number).
template <class T>
CLI::Option* AddDecimalOption(CLI::App& app, const std::string& name, T& target,
                              const std::string& description);

}  // namespace game::drive
