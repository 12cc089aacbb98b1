#pragma once

#include "engine/field/FieldSim.h"

#include <array>

// The forms of the model step that the timings compare, the scalar reference first.
struct FieldStepForm
{
    const char* name;
    void (*step) (const FieldStepGrids&);
    bool runsHere;
};

std::array<FieldStepForm, 4> fieldStepForms();

// One step of `form` on the field, the grids exchanged after it as FieldSim::step does.
void stepFieldWith (FieldSim& field, const FieldStepForm& form);
