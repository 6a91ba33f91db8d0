// A fresh emulated PC for the critical-error prompt: the library in one
// program's generation, and no print job going on.
#pragma once

#include "screen/critical.h"
#include "screen_fixture.h"

class CriticalFixture : public ScreenTest {
protected:
    void SetUp() override { Begin(Generation::Menu_Program); }

    virtual void Begin(Generation generation) { Start(pc::scripted::Options{}, generation); }
};
