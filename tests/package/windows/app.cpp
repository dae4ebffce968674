// Exports one function with a fixed result for another module to import.
__declspec(dllexport) int quillbayAnswer()
{
    return 42;
}
