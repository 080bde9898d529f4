#pragma once

// The common root of the game's objects, so that event senders can be any of them.
class TObject {
public:
    virtual ~TObject() = default;
};
