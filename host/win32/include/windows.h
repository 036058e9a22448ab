// Placeholder: replaced by the headless layer's own declarations.
#pragma once
#include <stdint.h>
typedef struct HWND__* HWND;
typedef void* HINSTANCE;
typedef void* HFONT;
typedef void* HDC;
typedef uint32_t UINT;
typedef uint32_t COLORREF;
typedef int BOOL;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t INT_PTR;
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
