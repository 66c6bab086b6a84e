// carsheet whose body is a DLL that the loader has to move: the executable
// only hands over to the body's main routine.
extern "C" __declspec(dllimport) int CarsheetMain();

int main()
{
  return CarsheetMain();
}
