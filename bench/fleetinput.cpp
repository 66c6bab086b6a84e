// Writes the answers for a fleet of N vehicles to standard output: cars and
// utility vehicles in turn, brands of up to 15 bytes, then "STOP" and the
// final Enter. Usage: fleet_input N
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
  std::string out;
  for (long i = 0; i < count; ++i) {
    const bool utility = i % 2 == 1;
    out += "oui\n";
    out += utility ? "1\n" : "0\n";
    out += "Marque" + std::to_string(i % 1'000'000'000) + "\n"; // at most 15 bytes
    out += std::to_string(i % 40) + "\n" + std::to_string(i % 20) + "\n";
    if (utility) {
      out += std::to_string(i % 4000) + "\n";
    }
    if (out.size() > (1U << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  out += "STOP\n\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
