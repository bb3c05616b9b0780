// The main module's two imports of the SIMD kernel (web/kernel.cpp), for Emscripten's link:
// they call the kernel's exports where the page loaded it (web/page/load-module.js sets
// Module.simdKernel before the module starts), and say "not loaded" elsewhere.
mergeInto(LibraryManager.library, {
  enhance_kernel_loaded: function() {
    return Module['simdKernel'] ? 1 : 0;
  },
  enhance_kernel_sets: function(g, loop, trace, sets, maxSets, attemptBudget) {
    return Module['simdKernel']['sets'](g, loop, trace, sets, maxSets, attemptBudget);
  },
});
