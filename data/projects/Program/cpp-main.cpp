// %%PROJECT_NAME%%
#include <iostream>

int main()
{
    // The accented letters display properly only if the terminal expects their encoding.
    std::cout << "Witaj, świecie!\n";
    return 0;
}
