// The settings window. Each page keeps its texts under its own key.

import { fontsPage } from './fontsPage';
import { themesPage } from './themesPage';

export const settings = {
  tabs: {
    themes: 'السمات',
    appLook: 'مظهر التطبيق',
    terminal: 'الطرفية',
    fonts: 'الخطوط',
    layout: 'التخطيط',
    effects: 'التأثيرات',
    assistant: 'مساعدة الذكاء الاصطناعي',
    advanced: 'متقدم',
  },
  footer: {
    revertClose: 'تراجع وإغلاق',
    saveClose: 'حفظ وإغلاق',
  },
  localization: {
    heading: 'اللغة والمنطقة',
    note: 'اختر كيف يحدد Harrowmint لغة العرض. تحتفظ عمليات التثبيت الحالية بسلوكها الحالي إلى أن تغيّره هنا.',
    pickerLabel: 'لغة العرض',
    current: 'لغة التطبيق الحالية: {{language}}',
    detected: 'لغة النظام المكتشفة: {{language}}',
    applyNote: 'تسري التغييرات فورًا في النافذة الرئيسية والنوافذ المنفصلة والقوائم الأصلية.',
  },
  themes: themesPage,
  fonts: fontsPage,
};
