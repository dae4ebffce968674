#pragma once

#include <string>
#include <vector>

// The process command line split by the shell's rules, without the program path, each
// argument as UTF-8; an argument that does not convert becomes empty.
std::vector<std::string> commandLineArgumentsUtf8();

// The program's own path as UTF-8.
std::string modulePathUtf8();

// One UTF-16 argument as UTF-8; empty when it holds an invalid character.
std::string utf8FromWide(const wchar_t *text);
