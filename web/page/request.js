// How the page and its worker ask a module: each text (the form's answers as one JSON object,
// the rules file's and the log's names) copied into the module's memory, the numbers as they are, and the
// module's JSON answer parsed. The texts go through the heap, not the stack ccall would put them
// on: a pasted file may be larger than the stack.

export function askModule(module, name, ...args) {
  const held = [];
  try {
    const values = args.map((arg) => {
      if (typeof arg !== 'string') return arg;
      const size = module.lengthBytesUTF8(arg) + 1;
      const at = module._malloc(size);
      held.push(at);
      module.stringToUTF8(arg, at, size);
      return at;
    });
    return JSON.parse(module.UTF8ToString(module[`_${name}`](...values)));
  } finally {
    for (const at of held) module._free(at);
  }
}
