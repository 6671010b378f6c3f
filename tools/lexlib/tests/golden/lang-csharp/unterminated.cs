class Open
{
    string a = "no closing quote
    string b = @"verbatim
without its end
    void F() { }
}
