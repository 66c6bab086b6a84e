// The console of the program: its two channels and the encodings they carry,
// open for the whole run.
//
// The program's start-up opens it on the standard streams; tests open it on
// streams of their own.
#pragma once

#include "io/bytestream.h"
#include "io/inputchannel.h"
#include "io/outputchannel.h"
#include "io/platform.h"

namespace console {

struct ConsoleState {
  InputChannel input;
  OutputChannel output;
  // input: what the console delivers; output: what it shows; systemDefault:
  // what the program's texts are held in, which ReadLongLine converts into.
  platform::EncodingTags encodings;
};

// Constant-initialised where it is defined (constinit), whatever the platform.
extern ConsoleState state; // NOLINT(bugprone-dynamic-static-initializers)

// Opens both channels on the given streams.
void OpenConsole(ByteSource& input, ByteSink& output, const platform::EncodingTags& encodings);

} // namespace console
