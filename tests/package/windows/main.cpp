/*
 * Exits with 0 when the imported function returns 42, otherwise 1.
 */
#include <windows.h>
__declspec(dllimport) int quillbayAnswer();
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return quillbayAnswer() == 42 ? 0 : 1;
}
