"""The command blocks of a Markdown guide: its lines indented by four spaces.

The tests of a guide's commands take them from the guide itself, so that what
a reader copies is what was run.
"""


def code_blocks(path):
    """Each run of consecutive indented lines, without the indent, as a list of lines."""
    blocks, block = [], []
    with open(path, encoding="utf-8") as guide:
        for line in guide.read().splitlines():
            if line.startswith("    "):
                block.append(line[4:])
            elif block:
                blocks.append(block)
                block = []
    if block:
        blocks.append(block)
    return blocks


def block_holding(path, text):
    """The one block of the guide that holds text, joined into one string."""
    found = ["\n".join(block) for block in code_blocks(path) if text in "\n".join(block)]
    if len(found) != 1:
        raise SystemExit(f"{path}: {len(found)} command blocks hold {text!r}, not one")
    return found[0] + "\n"
