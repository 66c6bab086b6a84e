// The floor of the fleet measurement: the fleet dialogue's system calls and
// no other work. It reads the answers through the same 256-byte reads as
// carfleet, refilling only when it needs a byte, and issues the writes that
// carfleet issues for those answers: the same number, of the same sizes, in
// the same order. A write costs by its size, not by its bytes, so the fields
// (brand, numbers, taxes) come from one static buffer of blanks; of each
// vehicle only the lengths of its display fields are kept.
//
// Usage: fleet_floor < answers > output. It knows the answers fleet_input
// writes: one per line, each ended by LF, the kind "1" for a utility vehicle,
// the numbers as their plain decimal digits. bench/fleet checks with strace
// that its calls are carfleet's. A failed call is not its business: it goes
// on as if it had succeeded.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t BufferSize = 256;

// Standard input, read as the console reads it.
class Answers {
public:
  // The length of the rest of the current line, whose LF is consumed; the
  // first bytes of the line are kept for Is(). False when the input ends
  // before a byte of a line.
  bool NextLine()
  {
    length_ = 0;
    if (!HasByte()) {
      return false;
    }
    for (;;) {
      const char* start = buffer_ + position_;
      const auto* end = static_cast<const char*>(std::memchr(start, '\n', fill_ - position_));
      const std::size_t taken = end != nullptr ? static_cast<std::size_t>(end - start) : fill_ - position_;
      Keep(start, taken);
      position_ += taken;
      if (end != nullptr) {
        ++position_;
        return true;
      }
      if (!HasByte()) {
        return true;
      }
    }
  }
  std::size_t Length() const { return length_; }
  bool Is(std::string_view text) const
  {
    return length_ == text.size() && std::string_view{first_, text.size()} == text;
  }

private:
  bool HasByte()
  {
    if (position_ == fill_) {
      const ssize_t got = ::read(0, buffer_, BufferSize);
      position_ = 0;
      fill_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    return position_ < fill_;
  }
  void Keep(const char* bytes, std::size_t count)
  {
    if (length_ < sizeof first_) {
      std::memcpy(first_ + length_, bytes, std::min(count, sizeof first_ - length_));
    }
    length_ += count;
  }

  char buffer_[BufferSize];
  std::size_t position_ = 0;
  std::size_t fill_ = 0;
  std::size_t length_ = 0;
  char first_[4] = {};
};

// One write statement of `size` bytes: the console hands its 256-byte buffer
// over whenever it is full and bytes remain, and the rest at the end.
void Statement(const char* bytes, std::size_t size)
{
  while (size > BufferSize) {
    static_cast<void>(::write(1, bytes, BufferSize));
    bytes += BufferSize;
    size -= BufferSize;
  }
  static_cast<void>(::write(1, bytes, size));
}

void Statement(std::string_view text)
{
  Statement(text.data(), text.size());
}

// Room for the longest statement of fields: a brand of 255 bytes and its
// line end.
constexpr auto Blanks = [] {
  std::array<char, 2 * BufferSize> blanks{};
  blanks.fill(' ');
  return blanks;
}();

// A statement of `size` bytes of fields and line end.
void Fields(std::size_t size)
{
  Statement(Blanks.data(), size);
}

constexpr std::size_t LineEnd = 2;
constexpr std::size_t RealText = 24;
constexpr std::size_t BrandCapacity = 255;

// What a vehicle's display writes beyond its constant texts.
struct Lengths {
  std::uint8_t brand;
  std::uint8_t age;
  std::uint8_t cv;
  std::uint8_t cubage; // 0 for a car
};

std::uint8_t NumberLength(const Answers& answers)
{
  return static_cast<std::uint8_t>(answers.Length());
}

} // namespace

int main()
{
  Answers answers;
  std::vector<Lengths> fleet;
  for (;;) {
    Statement("Saisie nouvelle voiture (STOP ou autre) ? ");
    if (!answers.NextLine() || answers.Is("STOP")) {
      break;
    }
    Statement("Type du vehicule (1 : utilitaire, autre : normal) ? ");
    answers.NextLine();
    const bool utility = answers.Is("1");
    Lengths vehicle{};
    Statement("Saisie d'une voiture :\r\n");
    Statement("Marque = ");
    answers.NextLine();
    vehicle.brand = static_cast<std::uint8_t>(std::min(answers.Length(), BrandCapacity));
    Statement("Age = ");
    answers.NextLine();
    vehicle.age = NumberLength(answers);
    Statement("Puissance fiscale = ");
    answers.NextLine();
    vehicle.cv = NumberLength(answers);
    if (utility) {
      Statement("Cubage : ");
      answers.NextLine();
      vehicle.cubage = NumberLength(answers);
    }
    fleet.push_back(vehicle);
  }
  Statement(">>> Affichage de la liste des vehicules <<<\r\n");
  for (const Lengths& vehicle : fleet) {
    Statement("**\r\n");
    Statement("Affichage d'une voiture :\r\n");
    Statement("Marque = ");
    Fields(vehicle.brand + LineEnd);
    Statement("Age = ");
    Fields(vehicle.age + LineEnd);
    Statement("Puissance fiscale = ");
    Fields(vehicle.cv + LineEnd);
    Statement("Taxe = ");
    Fields(RealText + LineEnd);
    if (vehicle.cubage != 0) {
      Fields(std::string_view{"Cubage : "}.size() + vehicle.cubage + LineEnd);
    }
  }
  Fields(std::string_view{"Somme des taxes = "}.size() + RealText + LineEnd);
  answers.NextLine(); // the wait for Enter
  return 0;
}
