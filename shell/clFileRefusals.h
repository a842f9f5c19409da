// The files handed over that could not be opened, gathered so that files refused together are
// told in one message rather than one sheet each.
#pragma once

#include <string>
#include <vector>

class clFileRefusals {
public:
    // Files named in the message; the rest are counted.
    static constexpr std::size_t kListed = 10;

    // True for the first file since the last Take: the caller then posts the message.
    bool Add(const char* path, const char* reason);
    // The message for every file gathered (empty when none), and the list starts again.
    std::string Take();

private:
    struct Refusal {
        std::string file;
        std::string reason;
    };
    std::vector<Refusal> fRefused;
};
