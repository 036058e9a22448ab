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
            case 'n':
                value += '\n';
                break;
            case 't':
                value += '\t';
                break;
            case 'r':
                value += '\r';
                break;
            case '0':
                value += '\0';
                break;
            default:
                value += escaped;
                break;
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
    Parser(const std::vector<SourceLine>& lines, const std::map<std::string, std::string>& macros) : macros_(macros)
    {
        for (const SourceLine& line : lines)
            for (Token& token : Tokenize(line.text, line.file + ":" + std::to_string(line.number)))
                tokens_.push_back(token);
        end_.where = lines.empty() ? "script" : lines.back().file + ": end";
    }

    ResourceScript Script()
    {
        ResourceScript script;
        while (Peek().kind != TokenKind::End)
            Statement(script);
        return script;
    }

private:
    const Token& Peek(size_t ahead = 0) const { return at_ + ahead < tokens_.size() ? tokens_[at_ + ahead] : end_; }
    Token Next()
    {
        Token token = Peek();
        if (at_ < tokens_.size())
            ++at_;
        return token;
    }
    bool IsName(const char* name, size_t ahead = 0) const
    {
        return Peek(ahead).kind == TokenKind::Name && Peek(ahead).text == name;
    }
    bool IsSymbol(const char* symbol) const { return Peek().kind == TokenKind::Symbol && Peek().text == symbol; }
    [[noreturn]] void Fail(const std::string& message) const { throw ScriptError(Peek().where + ": " + message); }

    void ExpectSymbol(const char* symbol)
    {
        if (!IsSymbol(symbol))
            Fail(std::string("expected '") + symbol + "'");
        Next();
    }
    void SkipComma()
    {
        if (IsSymbol(","))
            Next();
    }
    std::string String()
    {
        if (Peek().kind != TokenKind::String)
            Fail("expected a quoted string");
        return Next().text;
    }
    void Begin()
    {
        if (IsName("BEGIN") || IsSymbol("{"))
            Next();
        else
            Fail("expected BEGIN");
    }
    bool AtEnd()
    {
        if (IsName("END") || IsSymbol("}")) {
            Next();
            return true;
        }
        if (Peek().kind == TokenKind::End)
            Fail("missing END");
        return false;
    }

    // Integer expressions: | over & over + - over * / over unary - ~, names from the macros.
    long long Expression() { return OrTerm(); }
    long long OrTerm()
    {
        long long value = AndTerm();
        while (IsSymbol("|")) {
            Next();
            value |= AndTerm();
        }
        return value;
    }
    long long AndTerm()
    {
        long long value = Sum();
        while (IsSymbol("&")) {
            Next();
            value &= Sum();
        }
        return value;
    }
    long long Sum()
    {
        long long value = Product();
        while (IsSymbol("+") || IsSymbol("-")) {
            bool plus = Next().text == "+";
            long long operand = Product();
            value = plus ? value + operand : value - operand;
        }
        return value;
    }
    long long Product()
    {
        long long value = Unary();
        while (IsSymbol("*") || IsSymbol("/")) {
            bool times = Next().text == "*";
            long long operand = Unary();
            if (!times && operand == 0)
                Fail("division by zero");
            value = times ? value * operand : value / operand;
        }
        return value;
    }
    long long Unary()
    {
        if (IsSymbol("-")) {
            Next();
            return -Unary();
        }
        if (IsSymbol("~")) {
            Next();
            return ~Unary();
        }
        if (IsSymbol("(")) {
            Next();
            long long value = Expression();
            ExpectSymbol(")");
            return value;
        }
        if (Peek().kind == TokenKind::Number)
            return Next().number;
        if (Peek().kind == TokenKind::Name)
            return Macro(Next());
        Fail("expected a number");
    }
    long long Macro(const Token& name)
    {
        auto found = macros_.find(name.text);
        if (found == macros_.end())
            throw ScriptError(name.where + ": unknown name " + name.text);
        if (!expanding_.insert(name.text).second)
            throw ScriptError(name.where + ": macro " + name.text + " refers to itself");
        Parser inner(*this, Tokenize(found->second, name.where + " (in " + name.text + ")"));
        long long value = inner.Expression();
        if (inner.Peek().kind != TokenKind::End)
            throw ScriptError(name.where + ": macro " + name.text + " is not a number");
        expanding_.erase(name.text);
        return value;
    }
    Parser(const Parser& outer, std::vector<Token> tokens)
        : macros_(outer.macros_), tokens_(std::move(tokens)), expanding_(outer.expanding_)
    {
        end_.where = outer.Peek().where;
    }

    void Statement(ResourceScript& script)
    {
        if (IsName("STRINGTABLE")) {
            Next();
            StringTable(script);
            return;
        }
        if (IsName("LANGUAGE")) {
            Next();
            Expression();
            SkipComma();
            Expression();
            return;
        }
        long long id = Expression();
        if (id < 0 || id > 0xFFFF)
            Fail("resource id out of range");
        if (IsName("BITMAP")) {
            Next();
            BitmapResource bitmap;
            bitmap.id = static_cast<uint32_t>(id);
            bitmap.path = String();
            script.bitmaps.push_back(bitmap);
        } else if (IsName("DIALOGEX") || IsName("DIALOG")) {
            bool extended = Next().text == "DIALOGEX";
            script.dialogs.push_back(Dialog(static_cast<uint32_t>(id), extended));
        } else {
            Fail("unsupported resource type " + Peek().text);
        }
    }

    void StringTable(ResourceScript& script)
    {
        while (!IsName("BEGIN") && !IsSymbol("{") && Peek().kind != TokenKind::End)
            Next();  // memory options such as DISCARDABLE
        Begin();
        while (!AtEnd()) {
            StringResource entry;
            entry.id = static_cast<uint32_t>(Expression());
            SkipComma();
            entry.text = String();
            script.strings.push_back(entry);
        }
    }

    DialogResource Dialog(uint32_t id, bool extended)
    {
        DialogResource dialog;
        dialog.id = id;
        dialog.x = static_cast<int>(Expression());
        ExpectSymbol(",");
        dialog.y = static_cast<int>(Expression());
        ExpectSymbol(",");
        dialog.width = static_cast<int>(Expression());
        ExpectSymbol(",");
        dialog.height = static_cast<int>(Expression());
        if (extended && IsSymbol(",")) {
            Next();
            Expression();  // help id
        }
        while (!IsName("BEGIN") && !IsSymbol("{"))
            DialogOption(dialog, extended);
        Begin();
        while (!AtEnd())
            dialog.controls.push_back(Control());
        return dialog;
    }

    void DialogOption(DialogResource& dialog, bool extended)
    {
        Token option = Next();
        if (option.text == "STYLE") {
            dialog.style = static_cast<uint32_t>(Expression());
        } else if (option.text == "EXSTYLE") {
            dialog.exStyle = static_cast<uint32_t>(Expression());
        } else if (option.text == "CAPTION") {
            dialog.caption = String();
        } else if (option.text == "FONT") {
            dialog.hasFont = true;
            dialog.pointSize = static_cast<int>(Expression());
            ExpectSymbol(",");
            dialog.faceName = String();
            for (int extra = 0; extended && extra < 3 && IsSymbol(","); ++extra) {
                Next();
                Expression();  // weight, italic, character set
            }
        } else {
            throw ScriptError(option.where + ": unsupported dialog option " + option.text);
        }
    }

    ControlResource Control()
    {
        if (!IsName("CONTROL"))
            Fail("only CONTROL statements are supported in dialogs, not " + Peek().text);
        Next();
        ControlResource control;
        control.text = String();
        ExpectSymbol(",");
        control.id = static_cast<int32_t>(Expression());
        ExpectSymbol(",");
        control.className = Peek().kind == TokenKind::Name ? Next().text : String();
        ExpectSymbol(",");
        control.style = static_cast<uint32_t>(Expression());
        int* box[] = {&control.x, &control.y, &control.width, &control.height};
        for (int* field : box) {
            ExpectSymbol(",");
            *field = static_cast<int>(Expression());
        }
        if (IsSymbol(",")) {
            Next();
            control.exStyle = static_cast<uint32_t>(Expression());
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
    return Parser(lines, macros).Script();
}

}  // namespace rcgen
