"""Parses a report page as HTML5, strictly (any parse error fails), and prints what the tests
check, one fact a line:
  row ID<TAB>TEXT        each figure of the table (a row of several cells: theirs, spaced)
  headline TEXT          the headline chance
  chart ID<TAB>TITLE<TAB>AXIS LABELS<TAB>BARS<TAB>EMPTY   each chart
  external TAG           anything that would load from elsewhere or run
Exit status 1 with the parser's message when the page does not parse."""
import sys

import html5lib

SVG = "{http://www.w3.org/2000/svg}"


def text_of(element):
    return "".join(element.itertext()).strip()


def main(path):
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    with open(path, "rb") as page:
        try:
            document = parser.parse(page.read(), transport_encoding="utf-8")
        except html5lib.html5parser.ParseError as error:
            print("parse error:", error, parser.errors)
            return 1
    print("lang", document.get("lang", ""))
    for element in document.iter():
        tag = element.tag if isinstance(element.tag, str) else ""
        if tag in ("script", "link", "img", "iframe", "object", "embed") or tag == SVG + "image":
            print("external", tag)
        for name in ("src", "href", "{http://www.w3.org/1999/xlink}href"):
            if element.get(name) is not None:
                print("external", tag, name)
        if tag == "meta" and element.get("charset"):
            print("charset", element.get("charset").lower())
        if tag == "tr" and element.get("id"):
            cells = " ".join(text_of(cell) for cell in element.findall("td"))
            print("row", element.get("id"), cells, sep="\t")
        if tag == "strong" and element.get("id") == "headline-chance":
            print("headline", text_of(element))
        if tag == SVG + "svg":
            titles = [text_of(t) for t in element.iter(SVG + "text")
                      if t.get("class") == "chart-title"]
            labels = [text_of(t) for t in element.iter(SVG + "text")
                      if t.get("class") == "axis-label"]
            bars = sum(len(g.findall(SVG + "rect")) for g in element.iter(SVG + "g")
                       if g.get("class") == "bars")
            empty = sum(1 for r in element.iter(SVG + "rect") if r.get("class") == "empty-state")
            print("chart", element.get("id"), "|".join(titles), "|".join(labels), bars, empty,
                  sep="\t")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
