// Loads the program's module, with its SIMD kernel where the browser has WebAssembly SIMD. The
// main module (enhance.wasm) has no SIMD instruction, so that it loads in every browser; the
// kernel (enhance-kernel.wasm, a few KB) holds the trial loop's SIMD form and works in the main
// module's memory, which calls it through two imports (web/kernel_imports.js). Without the kernel
// the main module runs its scalar form. `?module=scalar` in the address loads no kernel, for the
// tests to compare both.
import createEnhanceModule from './enhance.js';

// A module of one function that makes a v128 (i32.const 0, i8x16.splat): it validates only where
// SIMD runs, as wasm-feature-detect asks it (written out here for these few bytes).
const SIMD_PROBE = new Uint8Array([
  0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, // "\0asm", version 1
  0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b, //       types: () -> v128
  0x03, 0x02, 0x01, 0x00, //                         one function of that type
  0x0a, 0x08, 0x01, 0x06, 0x00, 0x41, 0x00, 0xfd, 0x0f, 0x0b, // its body, no locals
]);

// Whether the page asks for the kernel: 'simd' or 'scalar', as the worker is told.
export function moduleKind(search = location.search) {
  if (new URLSearchParams(search).get('module') === 'scalar') return 'scalar';
  return WebAssembly.validate(SIMD_PROBE) ? 'simd' : 'scalar';
}

async function compile(file) {
  const url = new URL(file, import.meta.url);
  try {
    return await WebAssembly.compileStreaming(fetch(url));
  } catch (error) {
    // A host that serves .wasm with another type: compile from the bytes.
    if (!(error instanceof TypeError)) throw error;
    return WebAssembly.compile(await (await fetch(url)).arrayBuffer());
  }
}

// The main module, then the kernel on its memory, both before the main module's static
// initializers choose the form (Module.simdKernel: the kernel's exports). A kernel that fails to
// load leaves the scalar form.
async function instantiateWithKernel(imports, kind, moduleArg) {
  // Both fetched at once; the kernel's failure is held until it is asked for.
  const kernelCode = kind === 'simd'
    ? compile('enhance-kernel.wasm').catch((error) => error)
    : null;
  const module = await compile('enhance.wasm');
  const instance = await WebAssembly.instantiate(module, imports);
  if (kernelCode) {
    const memory = Object.values(instance.exports)
      .find((value) => value instanceof WebAssembly.Memory);
    try {
      const code = await kernelCode;
      if (code instanceof Error) throw code;
      moduleArg.simdKernel = (await WebAssembly.instantiate(code, { env: { memory } })).exports;
    } catch (error) {
      console.warn(`The SIMD kernel did not load (${error.message}): the scalar form runs.`);
    }
  }
  return { instance, module };
}

// The module; its `simdKernel` is the kernel's exports when the kernel runs its passes.
export function loadModule(kind) {
  const moduleArg = {
    instantiateWasm(imports, receive) {
      instantiateWithKernel(imports, kind, moduleArg)
        .then(({ instance, module }) => receive(instance, module));
      return {};
    },
  };
  return createEnhanceModule(moduleArg);
}
