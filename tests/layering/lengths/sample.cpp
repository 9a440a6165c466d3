// A fixture of the function-length counter: with a limit of 5 lines only
// too_long and Holder::member (6 lines each) are over it.
#include <string>

namespace sample {

namespace {

// A table at namespace scope is data, not a function, however long.
const int kTable[] = {
    1, 2, 3,
    4, 5, 6,
    7, 8, 9,
};

}  // namespace

int within(int a) {
  const std::string s = "} { not a brace";
  // } neither is this
  return a + static_cast<int>(s.size());
}

int too_long(int a) {
  auto f = [](int x) { return x + 1; };
  int b = f(a);
  b += kTable[0];
  return b;
}

struct Holder {
  Holder(int v) : value_{v}, other_(v) {}
  int member() const {
    const char* raw = R"(}})";
    int r = value_;
    r += raw[0];
    r += other_;
    return r; }
  int value_;
  int other_;
};

}  // namespace sample
