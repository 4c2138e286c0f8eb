// Built, never run: its link is the check.
int main()
{
    return 0;
}
