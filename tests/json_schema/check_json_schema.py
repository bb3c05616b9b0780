"""Runs enhance-sim --format json on command lines that between them give every key of the report,
validates each output against docs/enhance-sim.schema.json, checks that each option brings
exactly its own keys, and that the schema refuses broken outputs.

  check_json_schema.py --program PATH/enhance-sim --root SOURCE_DIR

Exits 77 (a skip) when jsonschema is missing outside CI; under CI (CI set) that is a failure.
"""

import argparse
import copy
import json
import os
import subprocess
import sys

try:
    import jsonschema
except ImportError:
    if os.environ.get("CI"):
        sys.exit("python3-jsonschema is missing: tests/install-packages installs it")
    print("skipped: python3-jsonschema is not installed (tests/install-packages installs it)")
    sys.exit(77)

QUESTION = ["--start", "0", "--target", "12", "--attempts", "1000"]
EXACT = ["--exact", *QUESTION]

# Keys that only some options bring; every other key is always there.
OPTIONAL = [
    "simulation",
    "simulation.coke",
    "simulation.equipment",
    "exact.until_reached.chance_within_coke",
    "exact.until_reached.chance_within_equipment",
    "exact.until_reached.chance_within_both",
    "exact.until_reached.cost_mean",
    "exact.until_reached.cost_sd",
    "exact.from_each_start",
    "exact.plan",
    "exact.luck",
    "log",
    "machine.protect_from",
    "machine.protection_per",
    "machine.replacement_level",
    "exact.until_reached.protection_mean",
    "exact.until_reached.protection_sd",
    "exact.protection_table",
    "machine.chance_time_after",
]
PROTECTION = ["machine.protect_from", "machine.protection_per",
              "exact.until_reached.protection_mean", "exact.until_reached.protection_sd"]
PRICED = ["exact.until_reached.cost_mean", "exact.until_reached.cost_sd",
          "exact.from_each_start", "exact.plan"]

# name, arguments after the program ({root} is the source tree), the optional keys the output
# must have (and no others), and paths that must be null.
CASES = [
    ("exact alone", EXACT, [], []),
    ("pass counting coke and pieces",
     [*QUESTION, "--sets", "2000", "--coke", "--equipment", "--seed", "1"],
     ["simulation", "simulation.coke", "simulation.equipment"], []),
    ("pass counting pieces, with a coke budget",
     [*QUESTION, "--sets", "500", "--equipment", "--seed", "2", "--budget-coke", "3000"],
     ["simulation", "simulation.equipment", "exact.until_reached.chance_within_coke"], []),
    ("both budgets", [*EXACT, "--budget-coke", "3000", "--budget-equipment", "3"],
     ["exact.until_reached.chance_within_coke", "exact.until_reached.chance_within_equipment",
      "exact.until_reached.chance_within_both"], []),
    ("prices with pieces to buy",
     [*EXACT, "--coke-price", "1", "--equipment-price", "1000", "--buy", "10=500",
      "--buy", "11=900"], PRICED, []),
    ("a piece price alone", [*EXACT, "--equipment-price", "5"], PRICED, []),
    ("all three spent", [*EXACT, "--spent-coke", "3000", "--spent-equipment", "7",
                         "--spent-attempts", "570"], ["exact.luck"], []),
    ("a player's log", [*EXACT, "--log", "{root}/tests/json_schema/player_log.csv"], ["log"], []),
    ("the rules file with a bonus, a real number of sets",
     [*QUESTION, "--rules", "{root}/rules/zendora.toml", "--success-scale", "1.5",
      "--success-add", "5", "--sets", "2.5", "--coke", "--seed", "3"],
     ["simulation", "simulation.coke"], []),
    ("a protection machine, priced, protected from +3",
     [*QUESTION, "--rules", "{root}/rules/protection_idle.toml", "--protect-from", "3",
      "--coke-price", "1", "--protection-price", "20", "--sets", "100", "--seed", "5"],
     ["simulation", *PRICED, *PROTECTION, "exact.protection_table"], []),
    ("chance time, destroy chances and protection",
     ["--rules", "{root}/rules/star_force_like.toml", "--start", "10", "--target", "15",
      "--attempts", "100", "--exact", "--protect-from", "12"],
     [*PROTECTION, "machine.replacement_level", "machine.chance_time_after"], []),
    ("a rising chance with pity", [*EXACT, "--rules", "{root}/rules/honing_like.toml"], [], []),
    ("a destroy chance", [*EXACT, "--rules", "{root}/tests/json_schema/destroy_machine.toml"],
     ["machine.replacement_level"], []),
    ("a machine where nothing succeeds, every option",
     ["--rules", "{root}/tests/json_schema/stuck_machine.toml", "--start", "1", "--target", "1",
      "--attempts", "10", "--sets", "50", "--coke", "--equipment", "--seed", "9",
      "--budget-coke", "5", "--budget-equipment", "2", "--coke-price", "1",
      "--equipment-price", "7", "--spent-coke", "4", "--spent-equipment", "2",
      "--spent-attempts", "3", "--log", "{root}/tests/json_schema/stuck_log.csv"],
     [path for path in OPTIONAL
      if path not in [*PROTECTION, "machine.replacement_level", "exact.protection_table",
                      "machine.chance_time_after"]],
     ["exact.coke_mean", "exact.equipment_sd", "exact.attempts_for.50",
      "exact.coke_budget_for.99", "exact.until_reached.attempts_mean",
      "exact.until_reached.equipment_for.90", "simulation.coke.max", "simulation.coke.mean",
      "simulation.equipment.p99", "log.g", "log.p_value"]),
]


def find(report, path):
    """The value at a dotted path, or KeyError."""
    value = report
    for name in path.split("."):
        value = value[name]
    return value


def has(report, path):
    try:
        find(report, path)
        return True
    except KeyError:
        return False


def parent_and_key(report, path):
    head, _, key = path.rpartition(".")
    return (find(report, head) if head else report), key


def set_value(value):
    def mutate(report, path):
        parent, key = parent_and_key(report, path)
        parent[key] = value
    return mutate


def delete(report, path):
    parent, key = parent_and_key(report, path)
    del parent[key]


def delete_also(*others):
    def mutate(report, path):
        for each in (path, *others):
            delete(report, each)
    return mutate


# Broken outputs: the case whose output is broken, what is done to it, and where.
BROKEN = [
    ("a chance written as a word", "both budgets", set_value("high"),
     "exact.success_probability"),
    ("a budget's chance written as a word", "both budgets", set_value("high"),
     "exact.until_reached.chance_within_both"),
    ("a pass without its seed", "pass counting coke and pieces", delete, "simulation.seed"),
    ("an unknown key at the top", "exact alone", set_value(1), "extra"),
    ("an unknown key in a tally", "pass counting coke and pieces", set_value(5),
     "simulation.coke.p95"),
    ("a cost without the plan", "prices with pieces to buy",
     delete_also("exact.from_each_start"), "exact.plan"),
    ("a log without its G-test's degrees of freedom", "a player's log", delete, "log.df"),
    ("a log's p-value written as a word", "a player's log", set_value("low"), "log.p_value"),
    ("both budgets' chance without either budget", "exact alone", set_value(0.5),
     "exact.until_reached.chance_within_both"),
]


def run(program, root, arguments):
    command = [program, *(a.replace("{root}", root) for a in arguments), "--format", "json"]
    done = subprocess.run(command, capture_output=True, check=False)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)}: status {done.returncode}: {done.stderr!r}")
    return json.loads(done.stdout)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--root", required=True)
    args = parser.parse_args()

    with open(os.path.join(args.root, "docs", "enhance-sim.schema.json"), encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)

    faults = []
    outputs = {}
    for name, arguments, optional, nulls in CASES:
        try:
            report = run(args.program, args.root, arguments)
        except (RuntimeError, ValueError) as error:
            faults.append(f"{name}: {error}")
            continue
        outputs[name] = report
        for error in validator.iter_errors(report):
            faults.append(f"{name}: refused at {error.json_path}: {error.message}")
        present = [path for path in OPTIONAL if has(report, path)]
        if sorted(present) != sorted(optional):
            faults.append(f"{name}: optional keys {present}, expected {optional}")
        for path in nulls:
            if not has(report, path) or find(report, path) is not None:
                faults.append(f"{name}: {path} is not null")

    for name, case, mutate, path in BROKEN:
        if case not in outputs:
            continue  # its run failed, already told
        report = copy.deepcopy(outputs[case])
        mutate(report, path)
        if validator.is_valid(report):
            faults.append(f"broken output accepted: {name} ({path})")

    for fault in faults:
        print(fault)
    print(f"{len(CASES)} outputs, {len(BROKEN)} broken ones: {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
