/*
 * Answers questions about HTML elements from constant tables: their flags, their attributes, and
 * which open elements a start or end tag closes without being told. An element's id is its
 * position in kElements, and -1 stands for an unknown name. The tables hold space-separated words;
 * on first use the nesting rules are turned into bit sets over the ids, so a check against a rule
 * is a bit test. Names are looked up through a separately sorted index, which the building of
 * those sets relies on too.
 */
#include "editor/html_elements.h"
#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <iterator>
#include <vector>

namespace HtmlElements {
namespace {

// Short forms for the flags column; they combine, as in V | X for an obsolete element without
// content.
constexpr unsigned V = Void, R = RawText, O = OptionalEnd, X = Obsolete;

// The element index of the HTML standard, with each element's own attributes;
// then the obsolete elements pages still hold, so that their tags pair up.
constexpr Element kElements[] = {
    {"a", 0, "href target download ping rel hreflang type referrerpolicy"},
    {"abbr", 0, ""},
    {"address", 0, ""},
    {"area", V, "alt coords shape href target download ping rel referrerpolicy"},
    {"article", 0, ""},
    {"aside", 0, ""},
    {"audio", 0, "src crossorigin preload autoplay loop muted controls"},
    {"b", 0, ""},
    {"base", V, "href target"},
    {"bdi", 0, ""},
    {"bdo", 0, ""},
    {"blockquote", 0, "cite"},
    {"body", O,
     "onafterprint onbeforeprint onbeforeunload onhashchange onlanguagechange onmessage onmessageerror "
     "onoffline ononline onpagehide onpagereveal onpageshow onpageswap onpopstate onrejectionhandled "
     "onstorage onunhandledrejection onunload"},
    {"br", V, ""},
    {"button", 0,
     "command commandfor disabled form formaction formenctype formmethod formnovalidate formtarget name "
     "popovertarget popovertargetaction type value"},
    {"canvas", 0, "width height"},
    {"caption", O, ""},
    {"cite", 0, ""},
    {"code", 0, ""},
    {"col", V, "span"},
    {"colgroup", O, "span"},
    {"data", 0, "value"},
    {"datalist", 0, ""},
    {"dd", O, ""},
    {"del", 0, "cite datetime"},
    {"details", 0, "name open"},
    {"dfn", 0, ""},
    {"dialog", 0, "closedby open"},
    {"div", 0, ""},
    {"dl", 0, ""},
    {"dt", O, ""},
    {"em", 0, ""},
    {"embed", V, "src type width height"},
    {"fieldset", 0, "disabled form name"},
    {"figcaption", 0, ""},
    {"figure", 0, ""},
    {"footer", 0, ""},
    {"form", 0, "accept-charset action autocomplete enctype method name novalidate rel target"},
    {"h1", 0, ""},
    {"h2", 0, ""},
    {"h3", 0, ""},
    {"h4", 0, ""},
    {"h5", 0, ""},
    {"h6", 0, ""},
    {"head", O, ""},
    {"header", 0, ""},
    {"hgroup", 0, ""},
    {"hr", V, ""},
    {"html", O, ""},
    {"i", 0, ""},
    {"iframe", R,
     "src srcdoc name sandbox allow allowfullscreen width height referrerpolicy loading"},
    {"img", V,
     "alt src srcset sizes crossorigin usemap ismap width height referrerpolicy decoding loading "
     "fetchpriority"},
    {"input", V,
     "accept alpha alt autocomplete checked colorspace dirname disabled form formaction formenctype "
     "formmethod formnovalidate formtarget height list max maxlength min minlength multiple name "
     "pattern placeholder popovertarget popovertargetaction readonly required size src step type value "
     "width"},
    {"ins", 0, "cite datetime"},
    {"kbd", 0, ""},
    {"label", 0, "for"},
    {"legend", 0, ""},
    {"li", O, "value"},
    {"link", V,
     "href crossorigin rel as media hreflang type sizes imagesrcset imagesizes referrerpolicy integrity "
     "blocking color disabled fetchpriority"},
    {"main", 0, ""},
    {"map", 0, "name"},
    {"mark", 0, ""},
    {"math", 0, ""},
    {"menu", 0, ""},
    {"meta", V, "name http-equiv content charset media"},
    {"meter", 0, "value min max low high optimum"},
    {"nav", 0, ""},
    {"noscript", 0, ""},
    {"object", 0, "data type name form width height"},
    {"ol", 0, "reversed start type"},
    {"optgroup", O, "disabled label"},
    {"option", O, "disabled label selected value"},
    {"output", 0, "for form name"},
    {"p", O, ""},
    {"picture", 0, ""},
    {"pre", 0, ""},
    {"progress", 0, "value max"},
    {"q", 0, "cite"},
    {"rp", O, ""},
    {"rt", O, ""},
    {"ruby", 0, ""},
    {"s", 0, ""},
    {"samp", 0, ""},
    {"script", R,
     "src type nomodule async defer crossorigin integrity referrerpolicy blocking fetchpriority"},
    {"search", 0, ""},
    {"section", 0, ""},
    {"select", 0, "autocomplete disabled form multiple name required size"},
    {"slot", 0, "name"},
    {"small", 0, ""},
    {"source", V, "type media src srcset sizes width height"},
    {"span", 0, ""},
    {"strong", 0, ""},
    {"style", R, "media blocking"},
    {"sub", 0, ""},
    {"summary", 0, ""},
    {"sup", 0, ""},
    {"svg", 0, ""},
    {"table", 0, ""},
    {"tbody", O, ""},
    {"td", O, "colspan rowspan headers"},
    {"template", 0,
     "shadowrootmode shadowrootdelegatesfocus shadowrootclonable shadowrootserializable"},
    {"textarea", R,
     "autocomplete cols dirname disabled form maxlength minlength name placeholder readonly required rows "
     "wrap"},
    {"tfoot", O, ""},
    {"th", O, "colspan rowspan headers scope abbr"},
    {"thead", O, ""},
    {"time", 0, "datetime"},
    {"title", R, ""},
    {"tr", O, ""},
    {"track", V, "default kind label src srclang"},
    {"u", 0, ""},
    {"ul", 0, ""},
    {"var", 0, ""},
    {"video", 0, "src crossorigin poster preload autoplay playsinline loop muted controls width height"},
    {"wbr", V, ""},

    {"acronym", X, ""},
    {"applet", X, ""},
    {"basefont", V | X, ""},
    {"bgsound", V | X, ""},
    {"big", X, ""},
    {"blink", X, ""},
    {"center", X, ""},
    {"dir", X, ""},
    {"font", X, ""},
    {"frame", V | X, ""},
    {"frameset", X, ""},
    {"image", V | X, ""},
    {"keygen", V | X, ""},
    {"listing", X, ""},
    {"marquee", X, ""},
    {"menuitem", X, ""},
    {"nobr", X, ""},
    {"noembed", R | X, ""},
    {"noframes", R | X, ""},
    {"param", V | X, "name value"},
    {"plaintext", R | X, ""},
    {"rb", O | X, ""},
    {"rtc", O | X, ""},
    {"strike", X, ""},
    {"tt", X, ""},
    {"xmp", R | X, ""},
};

// Adjacent literals join into one list, so each line but the last needs its closing space, or the
// two names at the seam would merge into one.
constexpr const char *kGlobalAttributes =
    "accesskey autocapitalize autocorrect autofocus class contenteditable dir draggable enterkeyhint hidden "
    "id inert inputmode is itemid itemprop itemref itemscope itemtype lang nonce popover slot spellcheck "
    "style tabindex title translate writingsuggestions "
    "onabort onauxclick onbeforeinput onbeforematch onbeforetoggle onblur oncancel oncanplay "
    "oncanplaythrough onchange onclick onclose oncommand oncontextlost oncontextmenu oncontextrestored "
    "oncopy oncuechange oncut ondblclick ondrag ondragend ondragenter ondragleave ondragover ondragstart "
    "ondrop ondurationchange onemptied onended onerror onfocus onformdata oninput oninvalid onkeydown "
    "onkeypress onkeyup onload onloadeddata onloadedmetadata onloadstart onmousedown onmouseenter "
    "onmouseleave onmousemove onmouseout onmouseover onmouseup onpaste onpause onplay onplaying onprogress "
    "onratechange onreset onresize onscroll onscrollend onsecuritypolicyviolation onseeked onseeking "
    "onselect onslotchange onstalled onsubmit onsuspend ontimeupdate ontoggle onvolumechange onwaiting "
    "onwheel";

// One list for the whole language: isBooleanAttribute() does not ask which element carries the
// attribute.
constexpr const char *kBooleanAttributes =
    "allowfullscreen alpha async autofocus autoplay checked controls default defer disabled formnovalidate "
    "hidden inert ismap itemscope loop multiple muted nomodule novalidate open playsinline readonly "
    "required reversed selected shadowrootclonable shadowrootdelegatesfocus shadowrootserializable";

// Which open elements a start tag ends when their end tags were left out, and
// where the search for them stops.
struct ImpliedEnd {
    // The start tags that trigger the rule.
    const char *starts;
    // The open elements it ends. These are tested before stopsAt, so an element named in both
    // would be ended.
    const char *ends;
    // Open elements the search does not look past: with ul, li, ul open, a new <li> stops at the
    // inner ul and leaves the outer li open.
    const char *stopsAt;
    bool nearestOnly; // ends the nearest such element alone (a <li> ends one <li>, a <tr> every open cell)
};

// Start tags that cannot stand inside a paragraph. p is among them, so a second <p> ends the
// first.
constexpr const char *kParagraphEnders =
    "address article aside blockquote center details dialog dir div dl fieldset figcaption figure footer "
    "form h1 h2 h3 h4 h5 h6 header hgroup hr li dd dt listing main menu nav ol p plaintext pre search "
    "section summary table ul xmp";
// Boundaries that shield an outer paragraph: with p, button open, a <div> stops at the button and
// the p stays open.
constexpr const char *kButtonScope = "applet button caption html marquee object table td template th";

// A start tag may match several rows, and firstEndedByStartTag() keeps the outermost result, so
// the order of the rows does not matter. <hr>, for one, is in the paragraph, option and optgroup
// rows.
constexpr ImpliedEnd kImpliedEnds[] = {
    {"li", "li", "ol ul menu", true},
    {"dt dd", "dt dd", "dl", true},
    {kParagraphEnders, "p", kButtonScope, true},
    {"rt rp rb rtc", "rt rp rb", "ruby", false},
    {"option optgroup hr", "option", "select datalist", true},
    {"optgroup hr", "optgroup", "select datalist", true},
    {"td th", "td th", "table tr", true},
    {"tr", "td th tr", "table thead tbody tfoot", false},
    {"tbody thead tfoot", "td th tr tbody thead tfoot caption colgroup", "table", false},
    {"caption colgroup col", "caption colgroup", "table", false},
    {"body", "head", "html", true},
};

// The elements whose end tag ends an open element with an optional end tag.
struct HoldingEnd {
    // Elements that may still be open when the end tag of a holder arrives; the end tag of any one
    // holder is enough.
    const char *open;
    const char *holders;
};

// Inline elements such as a and span are absent, so their end tags leave an open p alone.
constexpr const char *kBlockHolders =
    "address article aside blockquote body button caption center dd details dialog dir div dl dt fieldset "
    "figcaption figure footer form header hgroup html li main menu nav ol search section summary table td "
    "template th ul";

// No row lists an element among its own holders. Table parts name every level above them, so
// </table> ends an open cell, its row and its section alike.
constexpr HoldingEnd kHoldingEnds[] = {
    {"li", "ol ul menu"},
    {"dt dd", "dl"},
    {"p", kBlockHolders},
    {"rt rp rb rtc", "ruby"},
    {"option", "select datalist optgroup"},
    {"optgroup", "select datalist"},
    {"td th", "tr tbody thead tfoot table"},
    {"tr", "tbody thead tfoot table"},
    {"tbody thead tfoot caption colgroup", "table"},
    {"head body", "html"},
};

// Folds ASCII letters only, whatever the locale; the bytes of UTF-8 characters beyond ASCII pass
// unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// Taken from the table, so a new row widens the index and the sets by itself.
constexpr int kCount = int(std::size(kElements));
using Set = std::bitset<kCount>;

// Visits the words in list order, and none for an empty list. The views point into the list
// itself, so they may be kept only as long as it lives; the lists used here are literals, which
// last as long as the program.
template <typename Visit>
void forEachWord(const char *list, Visit visit)
{
    const char *p = list;
    while (*p) {
        while (*p == ' ') ++p;
        const char *start = p;
        while (*p && *p != ' ') ++p;
        if (p > start) visit(QByteArrayView(start, p - start));
    }
}

void sortUnique(QList<QByteArrayView> &words)
{
    std::sort(words.begin(), words.end(), [](QByteArrayView a, QByteArrayView b) { return a.compare(b) < 0; });
    // unique() drops only neighbouring duplicates, which is why the sort has to come first.
    words.erase(std::unique(words.begin(), words.end()), words.end());
}

// The element numbers in name order, for a binary search.
struct Index {
    // Kept apart from kElements because the obsolete elements follow wbr there, so the table as a
    // whole is not in name order; ids stay plain table positions.
    std::array<int, kCount> byName{};
    Index()
    {
        for (int i = 0; i < kCount; ++i) byName[size_t(i)] = i;
        std::sort(byName.begin(), byName.end(),
                  [](int a, int b) { return std::strcmp(kElements[a].name, kElements[b].name) < 0; });
    }
};

const Index &index()
{
    // Built on the first call, so it is ready however early another static needs it.
    static const Index built;
    return built;
}

Set setOf(const char *list)
{
    Set set;
    forEachWord(list, [&set](QByteArrayView word) {
        const int id = idOf(word);
        // A word without a row in kElements is left out, so a rule has effect only for names the
        // table holds.
        if (id >= 0) set.set(size_t(id));
    });
    return set;
}

// An ImpliedEnd with its word lists resolved to ids.
struct ImpliedEndSets {
    Set starts, ends, stopsAt;
    bool nearestOnly;
};
// A HoldingEnd resolved in the same way.
struct HoldingEndSets {
    Set open, holders;
};

const std::vector<ImpliedEndSets> &impliedEnds()
{
    // The rules are resolved once; later calls return the same vector. setOf() reaches index()
    // through idOf(), so the index is built on the way if it was not yet.
    static const std::vector<ImpliedEndSets> sets = [] {
        std::vector<ImpliedEndSets> all;
        for (const ImpliedEnd &rule : kImpliedEnds)
            all.push_back({setOf(rule.starts), setOf(rule.ends), setOf(rule.stopsAt), rule.nearestOnly});
        return all;
    }();
    return sets;
}

const std::vector<HoldingEndSets> &holdingEnds()
{
    static const std::vector<HoldingEndSets> sets = [] {
        std::vector<HoldingEndSets> all;
        for (const HoldingEnd &rule : kHoldingEnds)
            all.push_back({setOf(rule.open), setOf(rule.holders)});
        return all;
    }();
    return sets;
}

// An unknown element has no flags, so the tests below answer false for -1.
unsigned flagsOf(int id) { return id >= 0 ? kElements[id].flags : 0; }
} // namespace

bool equalNoCase(QByteArrayView a, QByteArrayView b)
{
    // Comparing the sizes first also keeps the loop within both views.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

int idOf(QByteArrayView name)
{
    // Bounds the buffer on the stack. The longest names in the table, blockquote and figcaption,
    // have 10 letters; a row with more than 16 would never be found unless this grew.
    constexpr qsizetype longest = 16;
    if (name.isEmpty() || name.size() > longest)
        return -1;
    char folded[longest + 1];
    for (qsizetype i = 0; i < name.size(); ++i)
        folded[i] = lower(name[i]);
    // The view need not end in a zero byte, but strcmp() needs one.
    folded[name.size()] = '\0';
    const auto &byName = index().byName;
    const auto found = std::lower_bound(byName.begin(), byName.end(), folded,
                                        [](int id, const char *key) { return std::strcmp(kElements[id].name, key) < 0; });
    // lower_bound() gives the first name not below the key, which may be another one: "dim" lands
    // on "dir", and the second comparison turns that into -1.
    return found != byName.end() && std::strcmp(kElements[*found].name, folded) == 0 ? *found : -1;
}

const Element *find(QByteArrayView name)
{
    const int id = idOf(name);
    // Points into the constant table, so it stays valid and is not the caller's to free.
    return id >= 0 ? &kElements[id] : nullptr;
}

bool isVoid(int id) { return flagsOf(id) & Void; }
bool isRawText(int id) { return flagsOf(id) & RawText; }
bool hasOptionalEnd(int id) { return flagsOf(id) & OptionalEnd; }
// Each overload by name repeats the lookup; a caller with several questions about one element can
// get its id once.
bool isVoid(QByteArrayView name) { return isVoid(idOf(name)); }
bool isRawText(QByteArrayView name) { return isRawText(idOf(name)); }
bool hasOptionalEnd(QByteArrayView name) { return hasOptionalEnd(idOf(name)); }

const QList<QByteArrayView> &currentNames()
{
    static const QList<QByteArrayView> names = [] {
        QList<QByteArrayView> all;
        // Obsolete elements are left out of this list, though idOf() and find() still know them.
        for (const Element &element : kElements)
            if (!(element.flags & Obsolete))
                all.append(QByteArrayView(element.name));
        sortUnique(all);
        return all;
    }();
    return names;
}

const QList<QByteArrayView> &globalAttributes()
{
    static const QList<QByteArrayView> names = [] {
        QList<QByteArrayView> all;
        forEachWord(kGlobalAttributes, [&all](QByteArrayView word) { all.append(word); });
        sortUnique(all);
        return all;
    }();
    return names;
}

QList<QByteArrayView> attributesOf(QByteArrayView element)
{
    // A shared copy that detaches at the first append, so the static list keeps only the global
    // names.
    QList<QByteArrayView> all = globalAttributes();
    // An unknown element still gets the global attributes.
    if (const Element *known = find(element))
        forEachWord(known->attributes, [&all](QByteArrayView word) { all.append(word); });
    // The element's own attributes were added at the end, so the order has to be restored.
    sortUnique(all);
    return all;
}

bool isBooleanAttribute(QByteArrayView attribute)
{
    bool found = false;
    // The walk cannot be broken off, so an earlier match is carried through the remaining words.
    forEachWord(kBooleanAttributes, [&](QByteArrayView word) { found = found || equalNoCase(word, attribute); });
    return found;
}

// Gives the smallest index in open among the elements the tag ends, or -1 for none; open runs from
// the outermost element to the innermost. With ul, li, p open, <li> finds the p at 2 by the
// paragraph row and the li at 1 by its own, and the result is 1.
qsizetype firstEndedByStartTag(int start, std::span<const int> open)
{
    qsizetype lowest = -1;
    if (start < 0)
        return lowest;
    for (const ImpliedEndSets &rule : impliedEnds()) {
        if (!rule.starts.test(size_t(start)))
            continue;
        for (qsizetype i = qsizetype(open.size()) - 1; i >= 0; --i) {
            const int id = open[size_t(i)];
            // An unknown element neither ends nor stops the search. Known ones outside both sets
            // are passed over too: with p, span open, a <div> still finds the p at 0.
            if (id < 0)
                continue;
            if (rule.ends.test(size_t(id))) {
                // Without nearestOnly the walk goes on outwards: with table, tbody, tr, td open,
                // <tr> takes the td at 3, then the tr at 2, and tbody stops it, giving 2.
                lowest = lowest < 0 ? i : std::min(lowest, i);
                if (rule.nearestOnly)
                    break;
            } else if (rule.stopsAt.test(size_t(id))) {
                break;
            }
        }
    }
    return lowest;
}

// Tells whether the end tag of one element also ends another that is still open, judging that
// single pair and not what lies between them. </ul> ends an open li, while </div> does not. An
// element's own end tag gives false here, so a caller has to match equal names itself.
bool endTagEnds(int end, int open)
{
    if (end < 0 || open < 0)
        return false;
    for (const HoldingEndSets &rule : holdingEnds())
        if (rule.open.test(size_t(open)) && rule.holders.test(size_t(end)))
            return true;
    return false;
}

} // namespace HtmlElements
