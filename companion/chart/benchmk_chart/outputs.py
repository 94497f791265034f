"""The files a report writes: each whole, or all of them as they were.

Every file is written to a temporary file beside it, and the temporary files
are renamed over their names only when all of them are complete and the
table is out: a failure anywhere leaves every named file as it was. A device
or a pipe that exists already (/dev/null, /dev/stdout) is written as it is,
after the temporary files and before the renames. A file made this way gets
the mode a new file gets under the umask, not the temporary file's 0600.
"""
import errno
import os
import sys
import tempfile

from .runs import clean

CHART_FORMATS = {".svg": "svg", ".png": "png", ".pdf": "pdf"}


class Refusal(Exception):
    """The one line a command ends with; status 1, or the status given."""

    def __init__(self, line, status=1):
        super().__init__(line)
        self.status = status


def printable(path):
    """A path as a line may show it: its bytes decoded with replacement, no control
    characters."""
    return clean(os.fsencode(path).decode("utf-8", "replace"))


def chart_format(path):
    """"svg", "png" or "pdf" from the chart's name; a Refusal (status 2) for any other
    name, but a device or pipe without one of those names gets SVG."""
    suffix = os.path.splitext(path)[1].lower()
    if suffix not in CHART_FORMATS and _device(path):
        return "svg"
    if suffix not in CHART_FORMATS:
        raise Refusal(f"-o {printable(path)}: a chart is written as .svg, .png or .pdf, "
                      "not as this", 2)
    return CHART_FORMATS[suffix]


def _same_file(one, other):
    try:
        return os.path.samefile(one, other)
    except (OSError, ValueError):
        return os.path.realpath(one) == os.path.realpath(other)


def check_outputs(outputs, inputs):
    """Before any work: the chart's kind, and no output that is an input (under any name)
    or another output; outputs are (option, path) pairs, path None when not given."""
    named = [(option, path) for option, path in outputs if path is not None]
    for option, path in named:
        if option == "-o":
            chart_format(path)
        for source in inputs:
            if _same_file(path, source):
                raise Refusal(f"{option} {printable(path)}: that is the input "
                              f"{printable(source)}; an output never replaces an input", 2)
    for index, (option, path) in enumerate(named):
        for other_option, other in named[index + 1:]:
            if _same_file(path, other) and not _device(path):
                raise Refusal(f"{option} and {other_option} name one file, "
                              f"{printable(path)}", 2)


def _device(path):
    return os.path.exists(path) and not os.path.isfile(path)


def _umask():
    mask = os.umask(0o022)
    os.umask(mask)
    return mask


class _Aside:
    """One file's data, written to a temporary file beside it (or to the device it names)."""

    def __init__(self, path):
        self.path, self.temporary, self.file = path, None, None
        try:
            if _device(path):
                self.file = open(path, "wb")
            else:
                handle, self.temporary = tempfile.mkstemp(
                    dir=os.path.dirname(os.path.abspath(path)), prefix=".benchmk-chart-",
                    suffix=".part")
                self.file = os.fdopen(handle, "wb")
        except OSError as error:
            self.discard()
            raise self.refusal(error) from None

    def refusal(self, error):
        if error.errno == errno.EFBIG:  # beyond the file size limit
            return Refusal(f"{printable(self.path)}: file too large")
        return Refusal(f"{printable(self.path)}: {error.strerror or error}")

    def write(self, data):
        try:
            self.file.write(data)
            self.file.close()
            self.file = None
            if self.temporary is not None:
                os.chmod(self.temporary, 0o666 & ~_umask())
        except OSError as error:
            self.discard()
            raise self.refusal(error) from None

    def rename(self):
        if self.temporary is None:
            return
        try:
            os.replace(self.temporary, self.path)
            self.temporary = None
        except OSError as error:
            self.discard()
            raise self.refusal(error) from None

    def discard(self):
        try:
            if self.file is not None:
                self.file.close()
        except OSError:
            pass
        self.file = None
        if self.temporary is not None:
            try:
                os.unlink(self.temporary)
            except OSError:
                pass
            self.temporary = None


def standard_output(text):
    """The table on standard output; a Refusal when it cannot be written."""
    if sys.stdout is None:
        raise Refusal("standard output is closed")
    try:
        sys.stdout.buffer.write(text.encode("utf-8"))
        sys.stdout.flush()
    except OSError as error:
        # Nothing more reaches it; the interpreter's own flush at exit must not complain.
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        raise Refusal(f"standard output: {error.strerror or error}") from None


def write_all(table, files):
    """The table on standard output and each (path, make data) of files, all or none:
    the files are made first (so that one that cannot be made is found before the
    table is written), filled, then the table written, then renamed."""
    if sys.stdout is None:
        raise Refusal("standard output is closed")
    asides = []
    try:
        for path, _ in files:
            asides.append(_Aside(path))
        made = [make() for _, make in files]
        devices = [(aside, data) for aside, data in zip(asides, made) if aside.temporary is None]
        for aside, data in zip(asides, made):
            if aside.temporary is not None:
                aside.write(data)
        for aside, data in devices:
            aside.write(data)
        standard_output(table)
        for aside in asides:
            aside.rename()
    finally:
        for aside in asides:
            aside.discard()
