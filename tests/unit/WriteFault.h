#pragma once

#include "toolkit/WholeFile.h"

// Makes steps of the game's writes fail, as a full disk or a broken one would, while it lives.
class WriteFaultScope {
public:
    explicit WriteFaultScope(TWriteFault fault)
        : old_(SetWriteFault(std::move(fault)))
    {
    }
    ~WriteFaultScope() { SetWriteFault(std::move(old_)); }
    WriteFaultScope(const WriteFaultScope&) = delete;
    WriteFaultScope& operator=(const WriteFaultScope&) = delete;

private:
    TWriteFault old_;
};
