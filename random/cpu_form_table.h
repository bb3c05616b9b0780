// The forms of a hot path for different CPUs, as one table: a row per form (its name, the CPU
// check it needs, its function), slowest first. The fastest form this build has and the CPU runs
// is chosen when the program loads; tests, benchmarks and the program's start may force another.
// Each table is indexed by its own enum, whose values are the rows; the functions at the end are
// the choice for any such enum.
#pragma once

#include <cstdint>

namespace enhance {

template <class Function>
struct CpuForm {
  const char* name;
  bool (*cpuRunsIt)();  // nullptr: every CPU this build targets does
  Function function;    // nullptr: this build lacks the form
};

template <class Form, class Function, int32_t kForms>
class CpuFormTable {
 public:
  // Constant-initialized with the first row active, which every CPU runs, so that a hot path
  // used by another file's static initializers works before chooseFastest.
  constexpr explicit CpuFormTable(const CpuForm<Function> (&forms)[kForms])
      : forms_{}, active_(0), function_(forms[0].function) {
    for (int32_t i = 0; i < kForms; ++i) forms_[i] = forms[i];
  }

  const char* name(Form form) const { return forms_[row(form)].name; }

  // Whether this build has the form and this CPU can run it.
  bool available(Form form) const {
    const CpuForm<Function>& f = forms_[row(form)];
    return f.function != nullptr && (f.cpuRunsIt == nullptr || f.cpuRunsIt());
  }

  // The fastest available form up to `last` in the table's order.
  Form fastestUpTo(Form last) const {
    Form best = Form(0);
    for (int32_t i = 1; i <= row(last); ++i)
      if (available(Form(i))) best = Form(i);
    return best;
  }
  Form fastest() const { return fastestUpTo(Form(kForms - 1)); }

  Form active() const { return Form(active_); }
  Function activeFunction() const { return function_; }

  // Makes `form` the active one; false (and nothing changed) when it is not available. Not for
  // use while another thread runs the hot path.
  bool force(Form form) {
    if (!available(form)) return false;
    active_ = row(form);
    function_ = forms_[active_].function;
    return true;
  }

  // For a static initializer: the choice made when the program loads.
  bool chooseFastest() { return force(fastest()); }

 private:
  static constexpr int32_t row(Form form) { return static_cast<int32_t>(form); }

  CpuForm<Function> forms_[kForms];
  int32_t active_;
  Function function_;  // that of the active row, read on the hot path
};

// Each hot path's header names its table: a specialization with a member
//   static CpuFormTable<Form, Function, kForms> table;
// defined in its source, constant-initialized, with the fastest form chosen by a static
// initializer there.
template <class Form>
struct CpuFormsOf;

template <class Form>
const char* formName(Form form) {
  return CpuFormsOf<Form>::table.name(form);
}

// Whether this build has the form and this CPU can run it.
template <class Form>
bool formAvailable(Form form) {
  return CpuFormsOf<Form>::table.available(form);
}

template <class Form>
Form activeForm() {
  return CpuFormsOf<Form>::table.active();
}

// The fastest available form up to `last`, in the enum's order.
template <class Form>
Form fastestFormUpTo(Form last) {
  return CpuFormsOf<Form>::table.fastestUpTo(last);
}

// The fastest available form: the one chosen at start.
template <class Form>
Form fastestForm() {
  return CpuFormsOf<Form>::table.fastest();
}

// Makes the hot path run `form` from now on; false (and nothing changed) when it is not
// available. Not for use while another thread runs the hot path.
template <class Form>
bool forceForm(Form form) {
  return CpuFormsOf<Form>::table.force(form);
}

}  // namespace enhance
