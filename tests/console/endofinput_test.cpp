// The end of input as a terminal delivers it: each refill is what one key
// hands over (a line with its Enter, the bytes typed before a Ctrl-D, or
// nothing for a Ctrl-D on an empty line). An end of input ends the read that
// met it, with no further read of the device; the next read asks again, so
// every later line reaches the read it was typed for.
#include "console/readinteger.h"
#include "console/readline.h"
#include "support/casename.h"
#include "support/consolefixture.h"

#include <string>
#include <vector>

using namespace console;

namespace {

struct TerminalReadsCase {
  const char* name;
  std::vector<std::string> refills; // one per key that hands bytes over
  std::string reads;                // s: short line, l: long line, i: integer entry, k: skip line
  std::vector<std::string> results; // per read: the text, "(end)" for a long line that met the end, the number, "-"
};

class TerminalReads : public ConsoleTest, public ::testing::WithParamInterface<TerminalReadsCase> {
protected:
  std::string Read(char kind)
  {
    switch (kind) {
    case 's': {
      ShortString line;
      ReadShortLine(line);
      return std::string{line.View()};
    }
    case 'l': {
      AnsiString line;
      return ReadLongLine(line) ? line : "(end)";
    }
    case 'i': {
      Longint value = -99;
      ReadIntegerLine(value);
      return std::to_string(value);
    }
    default:
      SkipLine();
      return "-";
    }
  }
};

TEST_P(TerminalReads, EachEndOfInputEndsOneRead)
{
  auto source = std::make_unique<ScriptedSource>();
  for (const std::string& refill : GetParam().refills) {
    source->Add(refill);
  }
  Input(std::move(source));
  std::vector<std::string> results;
  for (const char kind : GetParam().reads) {
    results.push_back(Read(kind));
  }
  EXPECT_EQ(results, GetParam().results);
  EXPECT_EQ(Source().Reads(), GetParam().refills.size()) << "one device read per key, none after an end of input";
}

INSTANTIATE_TEST_SUITE_P(
    CtrlD, TerminalReads,
    ::testing::Values(
        // Ctrl-D on an empty line, at each kind of read: that read ends, the
        // next line typed goes to the next read.
        TerminalReadsCase{"at_a_short_line", {"", "Beta\n"}, "ss", {"", "Beta"}},
        TerminalReadsCase{"at_a_long_line", {"", "oui\n"}, "ll", {"(end)", "oui"}},
        TerminalReadsCase{"at_an_entry", {"", "1\n"}, "ii", {"0", "1"}},
        TerminalReadsCase{"at_an_entry_after_blank_lines", {"\n", "  \n", "", "6\n"}, "ii", {"0", "6"}},
        TerminalReadsCase{"at_an_entry_after_blanks", {"  ", "", "6\n"}, "ii", {"0", "6"}},
        TerminalReadsCase{"at_the_wait_for_enter", {"", "next\n"}, "kl", {"-", "next"}},
        TerminalReadsCase{"twice_ends_two_reads", {"", "", "5\n"}, "iii", {"0", "0", "5"}},
        // Ctrl-D after typed bytes hands them over without a line end; the
        // read goes on with the next key: a second Ctrl-D ends the line,
        // typing more adds to it.
        TerminalReadsCase{"after_bytes_then_again", {"abc", "", "next\n"}, "ll", {"abc", "next"}},
        TerminalReadsCase{"after_a_brand_then_again", {"Alpha", "", "10\n"}, "si", {"Alpha", "10"}},
        TerminalReadsCase{"after_digits_then_again", {"12", "", "7\n"}, "ii", {"12", "7"}},
        TerminalReadsCase{"after_bytes_then_more", {"ab", "cd\n", "e\n"}, "ll", {"abcd", "e"}},
        TerminalReadsCase{"after_a_cut_line_then_again", {std::string(256, 'B'), std::string(44, 'B'), "", "x\n"}, "sl", {std::string(255, 'B'), "x"}},
        // A pipe or a file at its end: every read ends at once, after one
        // read of the device each.
        TerminalReadsCase{"pipe_at_its_end", {"", "", "", ""}, "lsik", {"(end)", "", "0", "-"}}),
    CaseName{});

} // namespace
