// Sample: every rule of the C++ lexer
#include <vector>
namespace {
int hidden() { return 1; }
}
namespace app::detail {
template <typename T>
class Stack final : public Base<T> {
public:
    explicit Stack(int n) : size_(n), data_(n) {}
    void push(const T& v) override { data_.push_back(v); }
private:
    // The leading zero makes this literal octal and the quote only separates digits, so the value
    // is 1.
    int size_ = 0'001;
};
}
auto Stack::pop() const noexcept -> int
{
    // The raw string ends only at )xy", so the inner quotes and the )" before "here" belong to its
    // text.
    auto s = R"xy(raw "text" )" here)xy";
    auto f = [&](int x) { return x <=> 1; };
    obj->*member;
    if (check(s)) { obj.call(x); }
    return u8"ok"s.size() + 0b1010'1010ULL + 1.5e3;
}
Foo::~Foo() { delete p; }
enum class Color : int { Red, Green };
struct Point { double x = .5, y = 0x1Fp-2; };
