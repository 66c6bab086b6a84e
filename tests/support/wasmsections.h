// The sections of a WebAssembly module's bytes, for the tests that take a
// module apart: custom sections found by name, removed and added. A module
// that cannot be read is a test failure.
#pragma once

#include <string>
#include <string_view>

// The contents of the custom section `name` (after its name); empty when the
// module has none.
std::string CustomSectionContents(const std::string& module, std::string_view name);

// The module without its custom sections named `name`.
std::string WithoutCustomSection(const std::string& module, std::string_view name);

// The module with a custom section `name` of `contents` added at its end.
std::string WithCustomSection(const std::string& module, std::string_view name, const std::string& contents);
