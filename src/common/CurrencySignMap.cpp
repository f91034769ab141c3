/*
 * Answers currency-code lookups from one constant map, built on first use and kept for the rest of
 * the run. buildTable lists the data by sign and turns it round into one entry per code; init,
 * getSign and size all reach the map through currenctToSignMap.
 */
#include "common/CurrencySignMap.h"

#include <initializer_list>
#include <utility>

namespace plimora {

namespace {

// codes refers to an array it does not own, so rows are for use inside buildTable only; the map
// copies each code and sign into its own strings.
struct SignRow {
    const char* sign;
    std::initializer_list<const char*> codes;
};

// Rows group codes by sign: the one with CNY and JPY yields two entries with the same text. When
// adding a sign, note that a \x escape takes in every hex digit after it, so a following digit or
// letter A to F needs a separate literal.
std::unordered_map<std::string, std::string> buildTable() {
    // UTF-8 literals are spelled as bytes so the table reads the same whatever the editor's encoding.
    const std::initializer_list<SignRow> rows = {
        {"$", {"ARS", "AUD", "BSD", "BBD", "BMD", "BND", "CAD", "KYD", "CLP", "COP", "XCD", "SVC",
               "FJD", "GYD", "HKD", "LRD", "MXN", "NAD", "NZD", "SGD", "SBD", "SRD", "TVD", "USD"}},
        {"\xC2\xA3", {"EGP", "FKP", "GIP", "GGP", "IMP", "JEP", "LBP", "SHP", "SYP", "GBP"}},
        {"kr", {"DKK", "EEK", "ISK", "NOK", "SEK"}},
        {"\xEF\xB7\xBC", {"IRR", "OMR", "QAR", "SAR", "YER"}},
        {"\xE2\x82\xA8", {"MUR", "NPR", "PKR", "SCR", "LKR"}},
        {"\xD0\xBB\xD0\xB2", {"BGN", "KZT", "KGS", "UZS"}},
        {"L", {"ALL", "HNL"}},
        {"\xC6\x92", {"AWG", "ANG"}},
        {"\xC2\xA5", {"CNY", "JPY"}},
        {"\xE2\x82\xB1", {"CUP", "PHP"}},
        {"\xE2\x82\xA9", {"KPW", "KRW"}},
        {"\xD8\x8B", {"AFN"}},
        {"\xE2\x82\xBC", {"AZN"}},
        {"p.", {"BYR"}},
        {"BZ$", {"BZD"}},
        {"Bs.", {"BOB"}},
        {"Bs", {"VEF"}},
        {"KM", {"BAM"}},
        {"P", {"BWP"}},
        {"R$", {"BRL"}},
        {"\xE1\x9F\x9B", {"KHR"}},
        {"\xE2\x82\xA1", {"CRC"}},
        {"kn", {"HRK"}},
        {"K\xC4\x8D", {"CZK"}},
        {"RD$", {"DOP"}},
        {"\xE2\x82\xAC", {"EUR"}},
        {"\xC2\xA2", {"GHC"}},
        {"Q", {"GTQ"}},
        {"Ft", {"HUF"}},
        {"\xE2\x82\xB9", {"INR"}},
        {"Rp", {"IDR"}},
        {"\xE2\x82\xAA", {"ILS"}},
        {"J$", {"JMD"}},
        {"KSh", {"KES"}},
        {"\xE2\x82\xAD", {"LAK"}},
        {"Ls", {"LVL"}},
        {"Lt", {"LTL"}},
        {"\xD0\xB4\xD0\xB5\xD0\xBD", {"MKD"}},
        {"RM", {"MYR"}},
        {"\xE2\x82\xAE", {"MNT"}},
        {"MT", {"MZN"}},
        {"C$", {"NIO"}},
        {"\xE2\x82\xA6", {"NGN"}},
        {"B/.", {"PAB"}},
        {"Gs", {"PYG"}},
        {"S/.", {"PEN"}},
        {"z\xC5\x82", {"PLN"}},
        {"lei", {"RON"}},
        {"\xE2\x82\xBD", {"RUB"}},
        {"\xD0\x94\xD0\xB8\xD0\xBD.", {"RSD"}},
        {"S", {"SOS"}},
        {"R", {"ZAR"}},
        {"CHF", {"CHF"}},
        {"TSh", {"TZS"}},
        {"NT$", {"TWD"}},
        {"\xE0\xB8\xBF", {"THB"}},
        {"TT$", {"TTD"}},
        {"\xE2\x82\xA4", {"TRL"}},
        {"USh", {"UGX"}},
        {"\xE2\x82\xB4", {"UAH"}},
        {"$U", {"UYU"}},
        {"\xE2\x82\xAB", {"VND"}},
        {"Z$", {"ZWD"}},
        // A lira price shows no sign at all rather than "?".
        {"", {"TRY"}},
    };
    std::unordered_map<std::string, std::string> table;
    for (const auto& row : rows) {
        // emplace keeps the first entry, so a code listed in two rows would silently keep the
        // earlier row's sign.
        for (const char* code : row.codes) table.emplace(code, row.sign);
    }
    return table;
}

}  // namespace

const std::unordered_map<std::string, std::string>& CurrencySignMap::currenctToSignMap() {
    // A local static is initialised once even when several threads call, and the returned
    // reference stays valid until static objects are destroyed at exit.
    static const std::unordered_map<std::string, std::string> table = buildTable();
    return table;
}

void CurrencySignMap::init() { (void)currenctToSignMap(); }

std::string CurrencySignMap::getSign(std::string_view code) {
    const auto& table = currenctToSignMap();
    // The map's find takes a std::string, hence the temporary. The match is exact: "USD" gives
    // "$", "usd" gives "?".
    const auto it = table.find(std::string(code));
    return it == table.end() ? "?" : it->second;
}

// Counts codes, not signs: DKK and SEK share "kr" but count as two.
std::size_t CurrencySignMap::size() { return currenctToSignMap().size(); }

}  // namespace plimora
