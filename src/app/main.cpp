// The host program: calls the library's entry point once.
extern "C" void CallMainForm();

int main()
{
    CallMainForm();
    return 0;
}
