// Hindi texts of the displayTab family.

export const displayTab = {
  kicker: 'Harrowmint डिस्प्ले',
  openWindow: 'अलग विंडो में खोलें',
  openBrowser: 'ब्राउज़र में खोलें',
  linkedPage: 'लिंक किया गया वेब पेज',
  loadingHost:
    '{{host}} इस टैब के अंदर लोड हो रहा है। कुछ वेबसाइटें अपने X-Frame-Options या Content-Security-Policy frame-ancestors हेडर से iframe में एम्बेड होने से अब भी मना करती हैं।',
  loadingPage:
    'यह पेज इस टैब के अंदर लोड हो रहा है। कुछ वेबसाइटें अपने X-Frame-Options या Content-Security-Policy frame-ancestors हेडर से iframe में एम्बेड होने से अब भी मना करती हैं।',
  limitedNotice:
    'टैब में वेबसाइटें {{host}} तक सीमित हैं, क्योंकि "टैब में कोई भी वेबसाइट अनुमति दें" बंद है।',
  limitedHelp:
    'अगर आप चाहते हैं कि बाहरी साइटें फिर से Harrowmint टैब में दिखें, तो सेटिंग्स, उन्नत, सुरक्षा में "टैब में कोई भी वेबसाइट अनुमति दें" फिर से चालू करें।',
  frameTitle: 'लिंक किया गया वेब पेज: {{title}}',
};
