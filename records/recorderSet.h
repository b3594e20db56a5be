#pragma once
// The recorders of a run, as one list walked by everything that fills, adds,
// writes or reads a run's outputs: the driver (per electron and per step),
// blocks, threads, shards and ranks (Add), the summary, the distributions
// file, the part file and its checks.
//
// A recorder is a type with
//   explicit R(const Experiment& x);     // its layout (bins, the box, layers)
//   void Add(const R& other);            // another block's, shard's or rank's
// and, each only when it has something to do there:
//   void BeginElectron(const ElectronStart&); void Step(const StepView&);
//   void EndElectron(const ElectronEnd&);            // see sim/stepRecorder.h
//   void Summarise(Json& summary, const OutputContext&, const FateCounts&) const;
//   void WriteDistributions(Json& file) const;       // the --histograms file
//   void WritePart(Json& part, const OutputContext&) const;
//   void ReadPart(const Field& part, const OutputContext&);  // throws BadField
//   void CheckPart(const PartBounds&) const;                 // throws BadField
// The list is a compile-time one: the per-step calls are direct and inlined.
#include <tuple>
#include <nlohmann/json.hpp>
#include "records/fateRecorder.h"
#include "records/partField.h"
#include "sim/experiment.h"
#include "sim/stepRecorder.h"

template <class... R>
class RecorderSet {
public:
  using Json = nlohmann::ordered_json;

  explicit RecorderSet(const Experiment& x) : all_(R(x)...) {}

  // Inlined into the driver's loop: a call per step would cost more than most recorders' work.
  [[gnu::always_inline]] void BeginElectron(const ElectronStart& s) {
    Each([&](auto& r) { if constexpr (requires { r.BeginElectron(s); }) r.BeginElectron(s); });
  }
  [[gnu::always_inline]] void Step(const StepView& s) {
    Each([&](auto& r) { if constexpr (requires { r.Step(s); }) r.Step(s); });
  }
  [[gnu::always_inline]] void EndElectron(const ElectronEnd& e) {
    Each([&](auto& r) { if constexpr (requires { r.EndElectron(e); }) r.EndElectron(e); });
  }

  void Add(const RecorderSet& o) { AddEach(o, std::index_sequence_for<R...>{}); }

  void Summarise(Json& summary, const OutputContext& c) const {
    const FateCounts& fates = Fates();
    Each([&](const auto& r) { if constexpr (requires { r.Summarise(summary, c, fates); }) r.Summarise(summary, c, fates); });
  }
  void WriteDistributions(Json& file) const {
    Each([&](const auto& r) { if constexpr (requires { r.WriteDistributions(file); }) r.WriteDistributions(file); });
  }
  void WritePart(Json& part, const OutputContext& c) const {
    Each([&](const auto& r) { if constexpr (requires { r.WritePart(part, c); }) r.WritePart(part, c); });
  }
  void ReadPart(const Field& part, const OutputContext& c) {
    Each([&](auto& r) { if constexpr (requires { r.ReadPart(part, c); }) r.ReadPart(part, c); });
  }
  void CheckPart(const PartBounds& b) const {
    Each([&](const auto& r) { if constexpr (requires { r.CheckPart(b); }) r.CheckPart(b); });
  }

  template <class T>
  const T& Get() const { return std::get<T>(all_); }
  template <class T>
  T& Get() { return std::get<T>(all_); }
  const FateCounts& Fates() const { return Get<FateRecorder>().Counts(); }

private:
  std::tuple<R...> all_;

  template <class F>
  [[gnu::always_inline]] void Each(F f) {
    std::apply([&](auto&... r) [[gnu::always_inline]] { (f(r), ...); }, all_);
  }
  template <class F>
  void Each(F f) const { std::apply([&](const auto&... r) { (f(r), ...); }, all_); }
  template <size_t... I>
  void AddEach(const RecorderSet& o, std::index_sequence<I...>) { (std::get<I>(all_).Add(std::get<I>(o.all_)), ...); }
};
