#include "script_parser.h"

#include <cctype>
#include <cstdlib>
#include <set>

namespace rcgen {
namespace {

enum class TokenKind { Number, Name, String, Symbol, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // a name, a symbol, or a string's value
    long long number = 0;
    std::string where;
};

std::string ReadString(const std::string& line, size_t& at, const std::string& where)
{
    std::string value;
    for (++at; at < line.size(); ++at) {
        char c = line[at];
        if (c == '"') {
            if (at + 1 < line.size() && line[at + 1] == '"') {  // "" stands for one quote
                value += '"';
                ++at;
                continue;
            }
            ++at;
            return value;
        }
        if (c == '\\' && at + 1 < line.size()) {
            char escaped = line[++at];
            switch (escaped) {
            case 'n': value += '\n'; break;
            case 't': value += '\t'; break;
            case 'r': value += '\r'; break;
            case '0': value += '\0'; break;
            default: value += escaped; break;
            }
            continue;
        }
        value += c;
    }
    throw ScriptError(where + ": unterminated string");
}

std::vector<Token> Tokenize(const std::string& line, const std::string& where)
{
    std::vector<Token> tokens;
    size_t at = 0;
    while (at < line.size()) {
        char c = line[at];
        Token token;
        token.where = where;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++at;
            continue;
        }
        if (c == '"') {
            token.kind = TokenKind::String;
            token.text = ReadString(line, at, where);
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            char* end = nullptr;
            token.kind = TokenKind::Number;
            token.number = static_cast<long long>(std::strtoull(line.c_str() + at, &end, 0));
            at = static_cast<size_t>(end - line.c_str());
            while (at < line.size() && (line[at] == 'L' || line[at] == 'l' || line[at] == 'U' || line[at] == 'u'))
                ++at;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            token.kind = TokenKind::Name;
            while (at < line.size() && (std::isalnum(static_cast<unsigned char>(line[at])) || line[at] == '_'))
                token.text += line[at++];
        } else {
            token.kind = TokenKind::Symbol;
            token.text = std::string(1, c);
            ++at;
        }
        tokens.push_back(token);
    }
    return tokens;
}

class Parser {
public:
    Parser(const std::vector<SourceLine>& lines, const std::map<std::string, std::string>& macros)
        : macros_(macros)
    {
        for (const SourceLine& line : lines)
            for (Token& token : Tokenize(line.text, line.file + ":" + std::to_string(line.number)))
                tokens_.push_back(token);
        end_.where = lines.empty() ? "script" : lines.back().file + ": end";
    }

    ResourceScript script()
    {
        ResourceScript script;
        while (peek().kind != TokenKind::End)
            statement(script);
        return script;
    }

private:
    const Token& peek(size_t ahead = 0) const
    {
        return at_ + ahead < tokens_.size() ? tokens_[at_ + ahead] : end_;
    }
    Token next()
    {
        Token token = peek();
        if (at_ < tokens_.size())
            ++at_;
        return token;
    }
    bool isName(const char* name, size_t ahead = 0) const
    {
        return peek(ahead).kind == TokenKind::Name && peek(ahead).text == name;
    }
    bool isSymbol(const char* symbol) const { return peek().kind == TokenKind::Symbol && peek().text == symbol; }
    [[noreturn]] void fail(const std::string& message) const { throw ScriptError(peek().where + ": " + message); }

    void expectSymbol(const char* symbol)
    {
        if (!isSymbol(symbol))
            fail(std::string("expected '") + symbol + "'");
        next();
    }
    void skipComma()
    {
        if (isSymbol(","))
            next();
    }
    std::string string()
    {
        if (peek().kind != TokenKind::String)
            fail("expected a quoted string");
        return next().text;
    }
    void begin()
    {
        if (isName("BEGIN") || isSymbol("{"))
            next();
        else
            fail("expected BEGIN");
    }
    bool atEnd()
    {
        if (isName("END") || isSymbol("}")) {
            next();
            return true;
        }
        if (peek().kind == TokenKind::End)
            fail("missing END");
        return false;
    }

    // Integer expressions: | over & over + - over * / over unary - ~, names from the macros.
    long long expression() { return orTerm(); }
    long long orTerm()
    {
        long long value = andTerm();
        while (isSymbol("|")) {
            next();
            value |= andTerm();
        }
        return value;
    }
    long long andTerm()
    {
        long long value = sum();
        while (isSymbol("&")) {
            next();
            value &= sum();
        }
        return value;
    }
    long long sum()
    {
        long long value = product();
        while (isSymbol("+") || isSymbol("-")) {
            bool plus = next().text == "+";
            long long operand = product();
            value = plus ? value + operand : value - operand;
        }
        return value;
    }
    long long product()
    {
        long long value = unary();
        while (isSymbol("*") || isSymbol("/")) {
            bool times = next().text == "*";
            long long operand = unary();
            if (!times && operand == 0)
                fail("division by zero");
            value = times ? value * operand : value / operand;
        }
        return value;
    }
    long long unary()
    {
        if (isSymbol("-")) {
            next();
            return -unary();
        }
        if (isSymbol("~")) {
            next();
            return ~unary();
        }
        if (isSymbol("(")) {
            next();
            long long value = expression();
            expectSymbol(")");
            return value;
        }
        if (peek().kind == TokenKind::Number)
            return next().number;
        if (peek().kind == TokenKind::Name)
            return macro(next());
        fail("expected a number");
    }
    long long macro(const Token& name)
    {
        auto found = macros_.find(name.text);
        if (found == macros_.end())
            throw ScriptError(name.where + ": unknown name " + name.text);
        if (!expanding_.insert(name.text).second)
            throw ScriptError(name.where + ": macro " + name.text + " refers to itself");
        Parser inner(*this, Tokenize(found->second, name.where + " (in " + name.text + ")"));
        long long value = inner.expression();
        if (inner.peek().kind != TokenKind::End)
            throw ScriptError(name.where + ": macro " + name.text + " is not a number");
        expanding_.erase(name.text);
        return value;
    }
    Parser(const Parser& outer, std::vector<Token> tokens)
        : macros_(outer.macros_), tokens_(std::move(tokens)), expanding_(outer.expanding_)
    {
        end_.where = outer.peek().where;
    }

    void statement(ResourceScript& script)
    {
        if (isName("STRINGTABLE")) {
            next();
            stringTable(script);
            return;
        }
        if (isName("LANGUAGE")) {
            next();
            expression();
            skipComma();
            expression();
            return;
        }
        long long id = expression();
        if (id < 0 || id > 0xFFFF)
            fail("resource id out of range");
        if (isName("BITMAP")) {
            next();
            BitmapResource bitmap;
            bitmap.id = static_cast<uint32_t>(id);
            bitmap.path = string();
            script.bitmaps.push_back(bitmap);
        } else if (isName("DIALOGEX") || isName("DIALOG")) {
            bool extended = next().text == "DIALOGEX";
            script.dialogs.push_back(dialog(static_cast<uint32_t>(id), extended));
        } else {
            fail("unsupported resource type " + peek().text);
        }
    }

    void stringTable(ResourceScript& script)
    {
        while (!isName("BEGIN") && !isSymbol("{") && peek().kind != TokenKind::End)
            next();  // memory options such as DISCARDABLE
        begin();
        while (!atEnd()) {
            StringResource entry;
            entry.id = static_cast<uint32_t>(expression());
            skipComma();
            entry.text = string();
            script.strings.push_back(entry);
        }
    }

    DialogResource dialog(uint32_t id, bool extended)
    {
        DialogResource dialog;
        dialog.id = id;
        dialog.x = static_cast<int>(expression());
        expectSymbol(",");
        dialog.y = static_cast<int>(expression());
        expectSymbol(",");
        dialog.width = static_cast<int>(expression());
        expectSymbol(",");
        dialog.height = static_cast<int>(expression());
        if (extended && isSymbol(",")) {
            next();
            expression();  // help id
        }
        while (!isName("BEGIN") && !isSymbol("{"))
            dialogOption(dialog, extended);
        begin();
        while (!atEnd())
            dialog.controls.push_back(control());
        return dialog;
    }

    void dialogOption(DialogResource& dialog, bool extended)
    {
        Token option = next();
        if (option.text == "STYLE") {
            dialog.style = static_cast<uint32_t>(expression());
        } else if (option.text == "EXSTYLE") {
            dialog.exStyle = static_cast<uint32_t>(expression());
        } else if (option.text == "CAPTION") {
            dialog.caption = string();
        } else if (option.text == "FONT") {
            dialog.hasFont = true;
            dialog.pointSize = static_cast<int>(expression());
            expectSymbol(",");
            dialog.faceName = string();
            for (int extra = 0; extended && extra < 3 && isSymbol(","); ++extra) {
                next();
                expression();  // weight, italic, character set
            }
        } else {
            throw ScriptError(option.where + ": unsupported dialog option " + option.text);
        }
    }

    ControlResource control()
    {
        if (!isName("CONTROL"))
            fail("only CONTROL statements are supported in dialogs, not " + peek().text);
        next();
        ControlResource control;
        control.text = string();
        expectSymbol(",");
        control.id = static_cast<int32_t>(expression());
        expectSymbol(",");
        control.className = peek().kind == TokenKind::Name ? next().text : string();
        expectSymbol(",");
        control.style = static_cast<uint32_t>(expression());
        int* box[] = {&control.x, &control.y, &control.width, &control.height};
        for (int* field : box) {
            expectSymbol(",");
            *field = static_cast<int>(expression());
        }
        if (isSymbol(",")) {
            next();
            control.exStyle = static_cast<uint32_t>(expression());
        }
        return control;
    }

    const std::map<std::string, std::string>& macros_;
    std::vector<Token> tokens_;
    size_t at_ = 0;
    Token end_;
    std::set<std::string> expanding_;
};

}  // namespace

ResourceScript ParseScript(const std::vector<SourceLine>& lines, const std::map<std::string, std::string>& macros)
{
    return Parser(lines, macros).script();
}

}  // namespace rcgen
