#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <map>
#include <optional>
#include <vector>

#include "database/renumber.h"

namespace kavon::documents {

// A table that tells document kinds apart by a code column (the cartable,
// the attachment stores, the shared referral table, histories).
struct kind_store {
    QString name;            // "inbox", "pictures", ...
    QString table;
    QString number_column;   // the document number
    QString code_column;     // the kind code
    bool text_code = false;  // the code column holds text ('1', not 1)
};

// One table of referral lines of a kind.
struct referral_lines {
    QString name;            // "arja" (referrals) or "copy" (copies)
    QString table;
    std::optional<int> code; // `no` of the table; none: the table is the kind's own
    QString status;          // line status written when sent
    QString item_status;     // `status` of the cartable item ('' for most kinds)
    int voice_no = 2;        // `no` of the line's voice and note rows
    QString refer_word;      // log word of a referral ("ارجاع", "رونوشت")
    QString refer_joiner;    // " ارجاع به " / " ارسال به "
    QString answer_word;     // log word of an answer
};

// The sentences an item view writes for one line table, byte for byte, as
// templates. Slots: {number} the document's number after one blank (none
// before a negative one); {digits} the number as plain digits; {sender}
// who referred the item, trimmed; {recipient} a line's recipient, trimmed;
// {doc:<column>} a column of the document row as stored, {doc:<column>:trim}
// trimmed, {doc:<column>:<n>} its first n characters.
struct item_sentences {
    QString seen;          // the "رويت" log row of an opening
    QString answer_word;   // the action word of the answer's log row
    QString answer;        // the answer's log row
    QString rerefer;       // the "ارجاع مجدد" log row of a line referred on
    QString reply;         // the reply message's action text
    QString blank;         // the refusal of a blank answer; empty: the common one
};

// What fills a sentence's slots.
struct sentence_values {
    qint64 number = 0;
    QString sender;
    QString recipient;
    QVariantMap document;  // the document row's columns the sentence names
};

// The sentence with its slots filled.
QString fill_sentence(const QString& sentence, const sentence_values& values);
// The document columns a sentence names ({doc:...}).
QStringList sentence_columns(const QString& sentence);

struct store_code {
    QString store;
    QString code;            // as declared; bound as a number unless the store holds text
};

struct document_kind {
    QString name;
    QString cartable_text;
    QString post_text;       // the kind's text in a post's kind list
    // The kind's own document rows: table, number column, kind column and value.
    QString document_table;
    QString number_column;
    QString kind_column;
    QVariant kind_value;
    // The document table's column that marks a final document (1); empty:
    // the kind's documents are never final.
    QString final_column;
    std::vector<store_code> codes;
    std::vector<referral_lines> lines;
    QString refer_prefix;
    QString answer_prefix;
    QString answer_joiner;
    QString reply_prefix;
    QString reply_tail;
    QString seen_prefix;
    // The item views' sentences by line table name; "" holds the kind's own
    // (a kind without line tables).
    std::map<QString, item_sentences> sentences;
    std::vector<numbered_rows> hanging;   // further rows declared with `hang` (company added)
    // The usage domain whose places quote the kind's numbers; empty: none.
    QString quoted_by;

    // The kind's code in a store (the first when it has several), empty when none.
    QString code_in(const QString& store) const;
    QString inbox_code() const { return code_in(QStringLiteral("inbox")); }
    // The line table that holds a cartable item of this kind with `item_status`
    // (kinds with one line table ignore it); null when the kind has none.
    const referral_lines* lines_for_item(const QString& item_status) const;
    const referral_lines* lines_named(const QString& name) const;
    // The sentences of a line table, else the kind's own; null when neither
    // is declared.
    const item_sentences* sentences_of(const QString& line_table) const;
};

// The registry of document kinds, read from its declaration file. The codes
// are stored data: two kinds owning one code in one store are refused when
// the registry is read.
class document_kinds {
public:
    // The compiled-in registry, read and checked on first use; throws
    // std::runtime_error naming the clash or the malformed line.
    static const document_kinds& registry();
    static document_kinds parse(const QString& text);

    const std::vector<document_kind>& kinds() const { return kinds_; }
    const std::vector<kind_store>& stores() const { return stores_; }
    const document_kind* find(const QString& name) const;
    const document_kind& kind(const QString& name) const;   // throws when absent
    const document_kind* by_inbox_code(const QString& code) const;
    const kind_store* store(const QString& name) const;

    // Every set of rows that carries a document number of `kind` in `company`:
    // the document rows, the referral lines, the kind's codes in every store
    // and its further hanging rows.
    std::vector<numbered_rows> dependent_rows(const document_kind& kind, short company) const;

private:
    std::vector<kind_store> stores_;
    std::vector<document_kind> kinds_;
};

} // namespace kavon::documents
