// The terminal model; see terminalscreen.h.
#include "support/terminalscreen.h"

#include <algorithm>
#include <charconv>

namespace {

// Turns console bytes into a grid of cells and reads that grid back as text. Feed sends plain
// characters to Put, while an escape byte opens pending_, which collects bytes until SequenceEnded
// finds the sequence complete and, if it is a CSI one, passes it to Control. Cursor moves change
// only row_ and column_, so the cursor may stand past the stored cells; writing fills the gap, and
// the text readers check bounds instead of growing the grid.
constexpr char Escape = '\x1b';

// The n-th numeric parameter of a CSI sequence, `fallback` when absent or 0.
std::size_t Parameter(std::string_view parameters, std::size_t n, std::size_t fallback)
{
  // Each pass drops one field: for "2;3" and n = 1, "2;" goes and 3 is parsed. With too few fields
  // the view becomes empty, value stays 0 and the fallback is returned.
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t semicolon = parameters.find(';');
    parameters = semicolon == std::string_view::npos ? std::string_view{} : parameters.substr(semicolon + 1);
  }
  std::size_t value = 0;
  std::from_chars(parameters.data(), parameters.data() + parameters.size(), value);
  return value == 0 ? fallback : value;
}

bool IsUtf8Continuation(char c)
{
  return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

} // namespace

// Growing rows_ can move its lines, so a returned reference holds only until the next growth.
TerminalScreen::Line& TerminalScreen::Row(std::size_t row)
{
  if (rows_.size() <= row) {
    rows_.resize(row + 1);
  }
  return rows_[row];
}

void TerminalScreen::Put(char c)
{
  Line& line = Row(row_);
  // In "\xc3\xab" the first byte fills a cell and advances the cursor; the second joins that cell
  // and leaves the cursor alone.
  if (IsUtf8Continuation(c) && column_ > 0 && column_ <= line.size()) {
    line[column_ - 1].push_back(c); // the rest of the character before
    return;
  }
  if (line.size() <= column_) {
    line.resize(column_ + 1, " ");
  }
  line[column_++] = std::string(1, c);
}

void TerminalScreen::Control(char final, std::string_view parameters)
{
  if (!parameters.empty() && (parameters.front() == '?' || parameters.front() == '>')) {
    return; // modes: the cursor shown or hidden, and the like
  }
  const std::size_t n = Parameter(parameters, 0, 1);
  switch (final) {
  case 'A': row_ -= std::min(row_, n); break;
  case 'B': row_ += n; break;
  case 'C': column_ += n; break;
  case 'D': column_ -= std::min(column_, n); break;
  // n is at least 1, since Parameter replaces 0, so the unsigned subtraction cannot wrap.
  case 'G': column_ = n - 1; break;
  case 'H':
  case 'f':
    row_ = n - 1;
    column_ = Parameter(parameters, 1, 1) - 1;
    break;
  case 'K': {
    Line& line = Row(row_);
    // Read again with fallback 0, because n cannot tell an absent parameter from 1.
    switch (Parameter(parameters, 0, 0)) {
    case 0: line.resize(std::min(line.size(), column_)); break;
    case 1: std::fill(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(std::min(line.size(), column_ + 1)), " "); break;
    default: line.clear(); break;
    }
    break;
  }
  case 'J':
    if (Parameter(parameters, 0, 0) == 2) {
      rows_.clear();
    } else {
      // Row creates the cursor's line if needed, so the next resize only cuts the lines below.
      Row(row_).resize(std::min(Row(row_).size(), column_));
      rows_.resize(row_ + 1);
    }
    break;
  default: break; // colours and everything else leave the text alone
  }
}

bool TerminalScreen::SequenceEnded()
{
  const char last = pending_.back();
  // Must come before the final-byte test, as '[' itself lies between '@' and '~'.
  if (pending_.size() == 2) {
    return last != '[' && last != ']'; // a two-byte escape: nothing to draw
  }
  if (pending_[1] == ']') {
    return last == '\a' || pending_.ends_with("\x1b\\"); // a title or other command
  }
  if (last < '@' || last > '~') {
    return false;
  }
  Control(last, std::string_view{pending_}.substr(2, pending_.size() - 3));
  return true;
}

void TerminalScreen::Feed(std::string_view bytes)
{
  for (const char c : bytes) {
    if (!pending_.empty()) {
      pending_.push_back(c);
      if (SequenceEnded()) {
        pending_.clear();
      }
      continue;
    }
    switch (c) {
    case Escape: pending_.push_back(c); break;
    case '\r': column_ = 0; break;
    case '\n': ++row_; break;
    case '\b': column_ -= std::min<std::size_t>(column_, 1); break;
    case '\a': break;
    default: Put(c); break;
    }
  }
}

std::string TerminalScreen::Drawn(const Line& line, std::size_t columns)
{
  std::string text;
  for (std::size_t column = 0; column < columns; ++column) {
    text += column < line.size() ? line[column] : " ";
  }
  return text;
}

std::string TerminalScreen::Text() const
{
  std::vector<std::string> lines;
  for (const Line& line : rows_) {
    std::string text = Drawn(line, line.size());
    // On an all-blank line the search gives npos, and npos + 1 wraps to 0, erasing everything.
    text.erase(text.find_last_not_of(' ') + 1);
    lines.push_back(text);
  }
  while (!lines.empty() && lines.back().empty()) {
    lines.pop_back();
  }
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

std::string TerminalScreen::TextUpToCursor() const
{
  std::string text;
  for (std::size_t row = 0; row < row_; ++row) {
    std::string line = row < rows_.size() ? Drawn(rows_[row], rows_[row].size()) : std::string{};
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  // Pads to column_: after "one\r\ntwo" and a full erase, this yields three blanks.
  return text + Drawn(row_ < rows_.size() ? rows_[row_] : Line{}, column_);
}
