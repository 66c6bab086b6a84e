// The discarding of the rest of an input line, shared by every read.
#pragma once

// Discards input up to and including the next line end; stops without
// consuming at a Ctrl-Z, at the end of input, or when an error is pending.
void DiscardLineEnd();
