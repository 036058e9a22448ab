// A spinner's paired edit. The spinner subclasses it to learn when the user leaves it after
// typing, and then reports OD_SPINNER_EDIT_CHANGED, so that the dialog takes the typed number.
// Text set by the program does not count: setting the text clears the edit's modified flag.
#include <vector>

#include "host_controls.h"

namespace {

struct BuddyLink {
    HWND edit;
    HWND spinner;  // null once the spinner let go while another subclass sat on top of ours
    WNDPROC previous;
};

std::vector<BuddyLink> gLinks;

BuddyLink* LinkOfEdit(HWND edit)
{
    for (BuddyLink& link : gLinks)
        if (link.edit == edit)
            return &link;
    return nullptr;
}

void ForgetLink(HWND edit)
{
    for (auto it = gLinks.begin(); it != gLinks.end(); ++it) {
        if (it->edit == edit) {
            gLinks.erase(it);
            return;
        }
    }
}

LRESULT CALLBACK BuddyEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

// Puts the edit's own procedure back when ours is still the outermost; answers whether it did.
bool Unsubclass(const BuddyLink& link)
{
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(link.edit, GWLP_WNDPROC)) != BuddyEditProc)
        return false;
    SetWindowLongPtrA(link.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(link.previous));
    return true;
}

void ReportTypedText(HWND edit, HWND spinner)
{
    if (!spinner || !SendMessageA(edit, EM_GETMODIFY, 0, 0))
        return;
    SendMessageA(edit, EM_SETMODIFY, FALSE, 0);
    NotifyScroll(spinner, OD_SPINNER_EDIT_CHANGED, 0);
}

LRESULT CALLBACK BuddyEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    const BuddyLink* link = LinkOfEdit(edit);
    if (!link)
        return DefWindowProcA(edit, message, wParam, lParam);
    const WNDPROC previous = link->previous;
    const HWND spinner = link->spinner;
    if (message == WM_DESTROY) {
        Unsubclass(*link);
        ForgetLink(edit);
        if (spinner)
            WriteSlot(spinner, kSlotBuddy, 0);
        return CallWindowProcA(previous, edit, message, wParam, lParam);
    }
    const LRESULT result = CallWindowProcA(previous, edit, message, wParam, lParam);
    if (message == WM_KILLFOCUS)
        ReportTypedText(edit, spinner);
    return result;
}

}  // namespace

void AttachBuddy(HWND spinner, HWND edit)
{
    if (!edit)
        return;
    if (BuddyLink* taken = LinkOfEdit(edit)) {
        // Another spinner held this edit: it passes to this one.
        if (taken->spinner)
            WriteSlot(taken->spinner, kSlotBuddy, 0);
        taken->spinner = spinner;
    } else {
        const LONG_PTR previous = SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BuddyEditProc));
        gLinks.push_back(BuddyLink{edit, spinner, reinterpret_cast<WNDPROC>(previous)});
    }
    WriteSlot(spinner, kSlotBuddy, reinterpret_cast<LONG_PTR>(edit));
}

void DetachBuddy(HWND spinner)
{
    HWND edit = reinterpret_cast<HWND>(ReadSlot(spinner, kSlotBuddy));
    WriteSlot(spinner, kSlotBuddy, 0);
    BuddyLink* link = edit ? LinkOfEdit(edit) : nullptr;
    if (!link || link->spinner != spinner)
        return;
    if (Unsubclass(*link))
        ForgetLink(edit);
    else
        link->spinner = nullptr;  // keep forwarding through our procedure
}
