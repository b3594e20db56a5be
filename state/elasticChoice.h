#pragma once
// The window's elastic scattering model, chosen in "Impostazioni": screened
// Rutherford (the default), Mott or NIST, within its tables' range. While a
// tabulated model is chosen, every change that would leave that range is
// refused, so the window's experiment always holds the model it names.
#include <string>
#include "sim/experiment.h"

// The model the window's electrons follow.
ElasticModel WindowElasticModel();

// The model's name as the window shows it, in the chosen language.
std::string ElasticModelLabel(ElasticModel m);

// "" when the model covers a stack whose top layer is `box`, at `energyKev`;
// else the refusal, one line. Screened Rutherford covers everything; Mott
// needs the energy within its tables and every element of every layer in them
// (none whose table is known to be faulty), and so does NIST. With `out`, the
// tables built for the check go into its mott or nist.
std::string ElasticModelRefusal(ElasticModel m, const _Campione& box, const SampleLayers& layers, double energyKev,
                                Experiment* out = nullptr);

// A change of material, stack or energy checked against the chosen model.
std::string ChosenModelRefusal(const _Campione& box, const SampleLayers& layers, double energyKev);

// One layer of `material` (from the lists) checked against the chosen model.
std::string ChosenModelRefusal(MaterialChoice material);

// Chooses the model: "" and the counters start again as after a material
// change, or the refusal with the model left as it was.
std::string ApplyElasticModel(ElasticModel m);
