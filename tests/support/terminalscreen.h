// A small terminal model: the text a user sees once a program's output,
// cursor movements and erasures included, has been drawn on a screen. It
// knows the few control sequences a console writes (CR, LF, BS, the CSI
// cursor moves and erasures) and passes over the others (modes, colours,
// titles). A cell holds one character: a UTF-8 sequence stays whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TerminalScreen {
public:
  // Draws `bytes`, which may end inside a control sequence: the rest of it
  // is taken from the next call.
  void Feed(std::string_view bytes);

  // The screen's lines, trailing blanks and trailing empty lines removed,
  // each ended by a line feed.
  std::string Text() const;

  // The screen's text up to the cursor, trailing blanks kept: what the user
  // has seen up to where the next character goes (a prompt ends there).
  std::string TextUpToCursor() const;

private:
  using Line = std::vector<std::string>; // one cell per column

  void Put(char c);
  void Control(char final, std::string_view parameters);
  // Whether the control sequence in pending_ is complete; a complete CSI
  // sequence is carried out.
  bool SequenceEnded();
  Line& Row(std::size_t row);
  static std::string Drawn(const Line& line, std::size_t columns);

  std::vector<Line> rows_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
  std::string pending_; // an unfinished control sequence
};
