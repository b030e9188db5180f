// The first-run language choice in Hindi.

export const onboarding = {
  language: {
    heading: 'अपनी ऐप भाषा चुनें',
    body: 'Harrowmint आपकी सिस्टम भाषा का पालन कर सकता है या किसी खास भाषा पर स्थिर रह सकता है। आप इसे बाद में सेटिंग्स में बदल सकते हैं।',
    detected: 'आपके सिस्टम से पहचानी गई: {{language}}',
    pickerLabel: 'प्रदर्शन भाषा',
    startupFailed: 'स्टार्टअप पूरा नहीं हो सका।',
  },
};
