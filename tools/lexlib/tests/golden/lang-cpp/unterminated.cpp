auto a = "open string
auto b = R"tag(raw string without its end
int main() { return 0; }
