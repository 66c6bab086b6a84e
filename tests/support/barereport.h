// A failure report without its names: what a report gives where the debug
// information cannot be read or is not to be believed. The addresses of the
// same code are the same from run to run once the program's placement is
// fixed (FixedAddresses), so such a report can be held line by line against
// a normal one.
#pragma once

#include <string>

// The report with its routine names, files and lines taken out: the
// addresses alone, in their order.
std::string BareReport(const std::string& report);

// Where `report` says anything that the normal report `named` does not:
// empty when each of its lines is the same line of `named`, as it is or
// bare; else the first line that is neither.
std::string NamedOrBareMismatch(const std::string& named, const std::string& report);

// Run in the child before the program starts: no random placement of it.
void FixedAddresses();
